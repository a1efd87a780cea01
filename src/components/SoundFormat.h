#pragma once

#include <QtGlobal>

// What an output plays: interleaved signed 16-bit samples at a rate, in one or two channels. The engine's own value
// rather than a multimedia library's, so that making the engine loads no sound library before a song plays.
class SoundFormat
{
public:
    SoundFormat() = default;
    SoundFormat(int sampleRate, int channelCount) : sampleRate_(sampleRate), channelCount_(channelCount) {}

    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channelCount_; }
    int bytesPerFrame() const { return channelCount_ * int(sizeof(qint16)); }

    bool operator==(const SoundFormat &) const = default;

private:
    int sampleRate_ = 0;
    int channelCount_ = 0;
};
