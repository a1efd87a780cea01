#include "components/LevelMeter.h"

#include <cstdlib>

namespace
{

constexpr std::uint64_t Empty = 0;

std::uint64_t pack(qint64 block, int peak)
{
    // Block numbers are stored plus one so that an untouched slot (0) never matches block 0.
    return (std::uint64_t(block + 1) << 8) | std::uint64_t(peak & 0xff);
}

} // namespace

int peakPercent(const qint16 *samples, qint64 count)
{
    int peak = 0;
    for (qint64 i = 0; i < count; ++i)
        peak = qMax(peak, std::abs(int(samples[i])));
    return (peak * 100 + 32767) / 32768;
}

void LevelMeter::record(qint64 firstFrame, const qint16 *samples, qint64 frames, int channels)
{
    qint64 frame = firstFrame;
    const qint64 end = firstFrame + frames;
    while (frame < end) {
        const qint64 block = frame / BlockFrames;
        const qint64 blockEnd = qMin(end, (block + 1) * BlockFrames);
        const int peak = peakPercent(samples + (frame - firstFrame) * channels, (blockEnd - frame) * channels);
        store(block, peak, block == lastBlock_);
        lastBlock_ = block;
        frame = blockEnd;
    }
}

void LevelMeter::store(qint64 block, int peak, bool merge)
{
    std::atomic<std::uint64_t> &slot = slots_[std::size_t(block) % Slots];
    if (merge) {
        const std::uint64_t old = slot.load(std::memory_order_relaxed);
        if (old >> 8 == std::uint64_t(block + 1))
            peak = qMax(peak, int(old & 0xff));
    }
    slot.store(pack(block, peak), std::memory_order_release);
}

int LevelMeter::levelAt(qint64 frame) const
{
    if (frame < 0)
        return 0;
    const qint64 block = frame / BlockFrames;
    int level = 0;
    for (qint64 b = qMax<qint64>(0, block - 1); b <= block; ++b) {
        const std::uint64_t value = slots_[std::size_t(b) % Slots].load(std::memory_order_acquire);
        if (value >> 8 == std::uint64_t(b + 1))
            level = qMax(level, int(value & 0xff));
    }
    return level;
}

void LevelMeter::clear()
{
    for (auto &slot : slots_)
        slot.store(Empty, std::memory_order_relaxed);
    lastBlock_ = -1;
}
