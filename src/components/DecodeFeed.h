#pragma once

#include <QtGlobal>

#include <atomic>

class LevelMeter;
class Mp3Decoder;

// Volumes set on the user-interface thread and applied by the engine thread as it decodes.
struct VolumeSetting {
    std::atomic<int> left{100};
    std::atomic<int> right{100};
};

// Turns the song into the samples handed to the output: decodes, applies the volume (ramped from the previous
// block, so a change never clicks) and records the level of every block at its place in the song.
class DecodeFeed
{
public:
    DecodeFeed(LevelMeter &meter, const VolumeSetting &volume);

    // The decoder to read from (not owned; nullptr detaches).
    void setDecoder(Mp3Decoder *decoder) { decoder_ = decoder; }
    // Decodes up to maxFrames interleaved frames into out; returns the frames written, 0 once the song is over.
    qint64 decode(qint16 *out, qint64 maxFrames);

private:
    LevelMeter &meter_;
    const VolumeSetting &volume_;
    Mp3Decoder *decoder_ = nullptr;
    double gainLeft_;
    double gainRight_;
};
