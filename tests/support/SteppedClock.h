#pragma once

#include "components/EngineClock.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>

// The engine's clock as a test sets it: it stands still until the test moves it on. Read from any thread.
class SteppedClock final : public EngineClock
{
public:
    time_point now() const override { return time_point(std::chrono::microseconds(now_.load())); }
    void advance(std::chrono::microseconds by) { now_ += by.count(); }
    qint64 ms() const { return now_.load() / 1000; }

private:
    // Far from zero, so that nothing can take a zero time for "never".
    std::atomic<qint64> now_{1'000'000'000};
};
