/*
 * Records per-block channel peaks into a ring of 1024 atomic slots and reads them back for the
 * frame being heard. record splits a run of frames at block edges, store packs block number and
 * peaks into one word, and levelAt scales the stored peaks by the current gains. Each slot carries
 * its block number, so a reader never takes a peak from a block that the ring has since
 * overwritten.
 */
#include "components/LevelMeter.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr std::uint64_t Empty = 0;
constexpr int PeakBits = 8;
// Block number (plus one) sits above bit 16; bits 8 to 15 hold the left peak, bits 0 to 7 the
// right.
constexpr int ChannelBits = 2 * PeakBits;

std::uint64_t pack(qint64 block, int left, int right)
{
    // Block numbers are stored plus one so that an untouched slot (0) never matches block 0.
    return (std::uint64_t(block + 1) << ChannelBits) | (std::uint64_t(left & 0xff) << PeakBits) |
           std::uint64_t(right & 0xff);
}

} // namespace

int peakPercent(const qint16 *samples, qint64 count, int stride)
{
    int peak = 0;
    for (qint64 i = 0; i < count; i += stride)
        peak = qMax(peak, std::abs(int(samples[i])));
    // Rounds up: a peak of 327 gives (32700 + 32767) / 32768 = 1, and 32768 (from -32768) gives
    // exactly 100.
    return (peak * 100 + 32767) / 32768;
}

void LevelMeter::record(qint64 firstFrame, const qint16 *samples, qint64 frames, int channels)
{
    mono_.store(channels == 1, std::memory_order_relaxed);
    qint64 frame = firstFrame;
    const qint64 end = firstFrame + frames;
    while (frame < end) {
        const qint64 block = frame / BlockFrames;
        const qint64 blockEnd = qMin(end, (block + 1) * BlockFrames);
        const qint16 *first = samples + (frame - firstFrame) * channels;
        const qint64 count = (blockEnd - frame) * channels;
        const int left = peakPercent(first, count, channels);
        // Right channel starts one sample in, with count - 1 keeping its stride inside the block.
        const int right = channels == 1 ? left : peakPercent(first + 1, count - 1, channels);
        // Merges only into the block the previous record ended in; lastBlock_ is read and written
        // only by record and clear.
        store(block, left, right, block == lastBlock_);
        lastBlock_ = block;
        frame = blockEnd;
    }
}

void LevelMeter::store(qint64 block, int left, int right, bool merge)
{
    // Block 1024 shares block 0's slot; the stored block number tells them apart.
    std::atomic<std::uint64_t> &slot = slots_[std::size_t(block) % Slots];
    if (merge) {
        const std::uint64_t old = slot.load(std::memory_order_relaxed);
        // Merges only if the slot still holds this block, not one 1024 blocks away.
        if (old >> ChannelBits == std::uint64_t(block + 1)) {
            left = qMax(left, int((old >> PeakBits) & 0xff));
            right = qMax(right, int(old & 0xff));
        }
    }
    // Release pairs with the acquire in levelAt, so a reader sees the whole packed value.
    slot.store(pack(block, left, right), std::memory_order_release);
}

int LevelMeter::levelAt(qint64 frame, double gainLeft, double gainRight) const
{
    if (frame < 0)
        return 0;
    if (mono_.load(std::memory_order_relaxed))
        gainLeft = gainRight = (gainLeft + gainRight) / 2;
    const qint64 block = frame / BlockFrames;
    double level = 0;
    // Frame 1000 lies in block 1 and reads blocks 0 and 1; frame 100 reads block 0 alone.
    for (qint64 b = qMax<qint64>(0, block - 1); b <= block; ++b) {
        const std::uint64_t value = slots_[std::size_t(b) % Slots].load(std::memory_order_acquire);
        if (value >> ChannelBits == std::uint64_t(b + 1))
            level = qMax(level, qMax(int((value >> PeakBits) & 0xff) * gainLeft, int(value & 0xff) * gainRight));
    }
    // The small margin keeps 40 x 0.5, computed just above 20, from rounding up to 21.
    return int(std::ceil(level - 1e-9));
}

void LevelMeter::clear()
{
    for (auto &slot : slots_)
        slot.store(Empty, std::memory_order_relaxed);
    lastBlock_ = -1;
}
