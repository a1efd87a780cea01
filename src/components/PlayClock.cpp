/*
 * Keeps the heard position behind one mutex: restart() and jump() reset it, report() records the
 * engine's figures, and heardFrame() carries them forward. Each jump() raises a count that
 * settle() must match before the engine's restarts and reports are taken again.
 */
#include "components/PlayClock.h"

void PlayClock::restart(qint64 frame, int rate)
{
    const Clock::time_point now = time_.now();
    std::lock_guard lock(mutex_);
    if (jumpsSettled_ == jumpsAsked_)
        restartLocked(frame, rate, now);
}

void PlayClock::jump(qint64 frame, int rate)
{
    const Clock::time_point now = time_.now();
    std::lock_guard lock(mutex_);
    ++jumpsAsked_;
    restartLocked(frame, rate, now);
}

void PlayClock::settle()
{
    std::lock_guard lock(mutex_);
    ++jumpsSettled_;
}

void PlayClock::restartLocked(qint64 frame, int rate, Clock::time_point now)
{
    heard_ = frame;
    handedEnd_ = frame;
    rate_ = rate;
    running_ = false;
    moved_ = false;
    reportedAt_ = movedAt_ = now;
    lastAnswer_ = frame;
}

void PlayClock::report(qint64 heard, qint64 handedEnd, bool running, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // A report made before the engine took up the user's latest jump speaks of the old place.
    if (jumpsSettled_ != jumpsAsked_)
        return;
    // Only a rise in heard marks the output as playing.
    if (heard > heard_) {
        moved_ = true;
        movedAt_ = now;
    }
    heard_ = heard;
    handedEnd_ = qMax(handedEnd, heard);
    running_ = running;
    reportedAt_ = now;
}

qint64 PlayClock::heardFrame(Clock::time_point now) const
{
    std::lock_guard lock(mutex_);
    qint64 frame = heard_;
    // Carried forward only once the output is seen to play: a stream still filling, or one that stopped
    // moving, holds still.
    const bool moving = moved_ && std::chrono::duration<double>(now - movedAt_).count() < MaxCarrySeconds;
    if (running_ && moving && rate_ > 0) {
        const double seconds = std::chrono::duration<double>(now - reportedAt_).count();
        const double carried = qBound(0.0, seconds, MaxCarrySeconds) * rate_;
        // E.g. heard 1000 at 44100 Hz, read 0.2 s after the report: 1000 + 8820, capped at
        // handedEnd_.
        frame = qMin(handedEnd_, heard_ + qRound64(carried));
    }
    // Never below an earlier answer until restartLocked() sets lastAnswer_ anew.
    lastAnswer_ = qMax(lastAnswer_, frame);
    return lastAnswer_;
}
