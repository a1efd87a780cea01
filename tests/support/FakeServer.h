#pragma once

#include "components/AudioOutput.h"
#include "components/EngineSetup.h"
#include "support/SteppedClock.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// What one fake output went through, kept by the test after the engine has let go of the output.
struct FakeRecord {
    SoundFormat format;
    int starts = 0;
    int stops = 0;
    int suspends = 0;
    int resumes = 0;
    // Every sample handed over since the last start, interleaved, and the writes that handed them over.
    std::vector<qint16> written;
    int writes = 0;
    // The gains asked for, in order.
    std::vector<std::pair<double, double>> volumes;
    // The names the output was given for what plays, in order.
    std::vector<QString> titles;
};

// The sound server as the engine sees it: each output plays what it was handed at the stepped clock's pace,
// holding at most a quarter of a second. The test may make it refuse to start, give no output at all, go away
// in the middle of a run, or stall with samples still held.
//
// The outputs run on whichever thread the engine uses; the switches may be thrown and summary() read from any
// other. last() and records hand out what the outputs write to, for a test that runs the engine on its own thread.
class FakeServer
{
public:
    explicit FakeServer(const SteppedClock &clock) : clock_(clock) {}

    AudioOutputFactory factory();
    // The output made last.
    FakeRecord &last() { return *records.back(); }

    // The output made last, as it stands now, without the samples themselves.
    struct Summary {
        bool made = false;
        SoundFormat format;
        int starts = 0;
        int stops = 0;
        int suspends = 0;
        int resumes = 0;
        // Sample frames handed over since the last start.
        qint64 writtenFrames = 0;
        // Of those, the ones that were not silence.
        qint64 soundingFrames = 0;
        std::vector<std::pair<double, double>> volumes;
        std::vector<QString> titles;
    };
    Summary summary() const;
    // One channel of what the output made last was handed since its last start, scaled to -1..1.
    std::vector<float> channel(int channel) const;
    // Outputs asked for so far, also those refused.
    int asked() const { return asked_.load(); }

    std::atomic<bool> absent{false};
    std::atomic<bool> refuses{false};
    std::atomic<bool> lost{false};
    std::atomic<bool> stalled{false};
    std::vector<std::shared_ptr<FakeRecord>> records;

private:
    class Output;

    const SteppedClock &clock_;
    std::atomic<int> asked_{0};
    mutable std::mutex mutex_;
};

// A fake sound server and the stepped clock it plays by, ready to hand to the program's engine.
struct FakeSound {
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    FakeServer server{*clock};

    EngineSetup setup() { return {server.factory(), clock}; }
};
