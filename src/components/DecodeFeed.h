#pragma once

#include <QtGlobal>

#include <atomic>

class LevelMeter;
class Mp3Decoder;

// Volumes set on the user-interface thread, read by the engine thread when it hands them to the output and by
// anyone reading the level.
struct VolumeSetting {
    std::atomic<int> left{100};
    std::atomic<int> right{100};
};

// Turns the song into the samples handed to the output: decodes, and records the level of every block at its
// place in the song. The samples stay as the song has them; the output applies the volume.
class DecodeFeed
{
public:
    explicit DecodeFeed(LevelMeter &meter) : meter_(meter) {}

    // The decoder to read from (not owned; nullptr detaches).
    void setDecoder(Mp3Decoder *decoder) { decoder_ = decoder; }
    // Decodes up to maxFrames interleaved frames into out; returns the frames written, 0 once the song is over.
    qint64 decode(qint16 *out, qint64 maxFrames);

private:
    LevelMeter &meter_;
    Mp3Decoder *decoder_ = nullptr;
};
