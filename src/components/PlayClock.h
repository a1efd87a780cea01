#pragma once

#include "components/EngineClock.h"

#include <QtGlobal>

#include <chrono>
#include <mutex>

// The song frame being heard now. The engine thread reports what the output has played each time it hands over
// samples; between reports any thread reads a figure carried forward at the song's rate, never beyond the
// samples the output holds and never backwards within a run, so displays move smoothly and stop where the sound
// stops.
class PlayClock
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PlayClock(const EngineClock &time = systemEngineClock()) : time_(time) {}

    // A run begins, or the position jumps (seek, stop, a new song): frame is heard exactly, nothing moves yet.
    void restart(qint64 frame, int rate);
    // The user-interface thread moves the position before the engine thread takes the move up (the engine's calls
    // return at once, and the position they set is known at once): frame is heard from now on, and what the engine
    // thread says of an earlier place (reports and restarts) is passed over until it calls settle() for this move.
    void jump(qint64 frame, int rate);
    void settle();
    // What the output has played (heard) and how far the samples handed to it reach; running is false while
    // paused or stopped. Reports are taken at the engine clock's now unless a time is given.
    void report(qint64 heard, qint64 handedEnd, bool running) { report(heard, handedEnd, running, time_.now()); }
    void report(qint64 heard, qint64 handedEnd, bool running, Clock::time_point now);
    qint64 heardFrame() const { return heardFrame(time_.now()); }
    qint64 heardFrame(Clock::time_point now) const;

private:
    void restartLocked(qint64 frame, int rate, Clock::time_point now);

    // How far a figure is carried forward without a fresh report: a stalled output stops the display soon.
    static constexpr double MaxCarrySeconds = 0.5;

    const EngineClock &time_;
    mutable std::mutex mutex_;
    qint64 heard_ = 0;
    qint64 handedEnd_ = 0;
    int rate_ = 0;
    bool running_ = false;
    bool moved_ = false;
    Clock::time_point reportedAt_{};
    Clock::time_point movedAt_{};
    mutable qint64 lastAnswer_ = 0;
    quint64 jumpsAsked_ = 0;
    quint64 jumpsSettled_ = 0;
};
