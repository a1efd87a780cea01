/*
 * Paces a silent output by the engine clock. Start begins counting time from now, suspend freezes
 * the elapsed time in elapsedBeforeUSecs_, and resume counts on from now on top of it. freeFrames
 * lets the writer run LeadUSecs ahead of that time, and playedUSecs reports what both time and
 * writing allow.
 */
#include "components/SilentSink.h"

bool SilentSink::start()
{
    writtenFrames_ = 0;
    elapsedBeforeUSecs_ = 0;
    suspended_ = false;
    running_ = true;
    startedAt_ = time_.now();
    return true;
}

void SilentSink::stop()
{
    running_ = false;
    suspended_ = false;
    writtenFrames_ = 0;
    elapsedBeforeUSecs_ = 0;
}

void SilentSink::suspend()
{
    if (!running_ || suspended_)
        return;
    // Read before suspended_ is set, since once suspended elapsedUSecs returns only the frozen
    // value.
    elapsedBeforeUSecs_ = elapsedUSecs();
    suspended_ = true;
}

void SilentSink::resume()
{
    if (!running_ || !suspended_)
        return;
    suspended_ = false;
    startedAt_ = time_.now();
}

qint64 SilentSink::elapsedUSecs() const
{
    if (!running_)
        return 0;
    if (suspended_)
        return elapsedBeforeUSecs_;
    return elapsedBeforeUSecs_ +
           std::chrono::duration_cast<std::chrono::microseconds>(time_.now() - startedAt_).count();
}

qint64 SilentSink::freeFrames()
{
    if (!running_ || suspended_)
        return 0;
    // At 48000 Hz after 1 s: due is 1.25 s × 48000 = 60000 frames, so with 50000 written, 10000
    // are free.
    const qint64 due = (elapsedUSecs() + LeadUSecs) * format().sampleRate() / 1'000'000;
    return qMax<qint64>(0, due - writtenFrames_);
}

qint64 SilentSink::write(const qint16 *, qint64 frames)
{
    if (!running_ || frames <= 0)
        return 0;
    writtenFrames_ += frames;
    return frames;
}

qint64 SilentSink::playedUSecs()
{
    // What was handed over and what time has let pass, whichever is less: a writer that fell behind stops the
    // sound, as with a device.
    const int rate = qMax(1, format().sampleRate());
    return qMin(elapsedUSecs(), writtenFrames_ * 1'000'000 / rate);
}
