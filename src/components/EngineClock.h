#pragma once

#include <chrono>

// The time the playback engine goes by: when to try the sound server again, how far the heard position is
// carried forward between reports, how long the end of a song may take to play out. The program runs on the
// system's steady clock; tests step a clock of their own, so the engine's timing is theirs to set.
// now() may be called from any thread.
class EngineClock
{
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~EngineClock() = default;
    virtual time_point now() const = 0;
};

// The system's steady clock; it holds no state, so one serves every engine.
const EngineClock &systemEngineClock();
