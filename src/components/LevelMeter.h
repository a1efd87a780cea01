#pragma once

#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstdint>

// Peaks of the decoded samples, kept per block of song frames and per channel so that the level shown can be the
// peak of what is heard now rather than of what the decoder has just read ahead, at the volume heard now (the
// volume is applied after the output's buffer, so the samples recorded are the song's own). The decoding thread
// records, any thread reads; neither waits for the other.
class LevelMeter
{
public:
    // Frames per block: about 12 ms at 44.1 kHz, finer than any level display tick.
    static constexpr qint64 BlockFrames = 512;

    // Takes the peaks of frames [firstFrame, firstFrame + frames) of interleaved samples. A block that continues
    // the previous record is merged with it; any other block is written afresh, so after a seek back nothing of
    // the earlier pass remains.
    void record(qint64 firstFrame, const qint16 *samples, qint64 frames, int channels);
    // Peak (0 to 100) of the block holding frame and of the block before it, each channel scaled by its gain (0
    // to 1; a mono song takes the mean of the two); 0 where nothing was recorded.
    int levelAt(qint64 frame, double gainLeft = 1.0, double gainRight = 1.0) const;
    void clear();

private:
    // Enough blocks for several seconds of read-ahead at the highest rates.
    static constexpr std::size_t Slots = 1024;

    void store(qint64 block, int left, int right, bool merge);

    // Each slot packs the block number (upper bits) with the peaks of its left and right channel in percent (two
    // bytes; a mono block has the same peak in both).
    std::array<std::atomic<std::uint64_t>, Slots> slots_{};
    qint64 lastBlock_ = -1;
    std::atomic<bool> mono_{false};
};

// Peak of one channel of interleaved 16-bit samples (every stride-th sample from the first) as a percentage of
// full scale, rounded up so that any sound shows.
int peakPercent(const qint16 *samples, qint64 count, int stride = 1);
