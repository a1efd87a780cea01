#pragma once

#include "components/AudioOutput.h"
#include "components/EngineClock.h"

// Stands in for a sound device where there is none: takes the samples at the pace a device would play them and
// lets them go unheard, so positions advance and songs end as they would with sound.
class SilentSink : public AudioOutput
{
public:
    SilentSink(const SoundFormat &format, const EngineClock &time) : AudioOutput(format), time_(time) {}

    bool start() override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 freeFrames() override;
    qint64 write(const qint16 *samples, qint64 frames) override;
    qint64 playedUSecs() override;
    bool failed() override { return false; }
    // Nothing is heard, whatever the volume.
    void setVolume(double, double) override {}

private:
    // A device's buffer: samples are taken this far ahead of the sound's time.
    static constexpr qint64 LeadUSecs = 250'000;

    qint64 elapsedUSecs() const;

    const EngineClock &time_;
    EngineClock::time_point startedAt_{};
    qint64 elapsedBeforeUSecs_ = 0;
    qint64 writtenFrames_ = 0;
    bool running_ = false;
    bool suspended_ = false;
};
