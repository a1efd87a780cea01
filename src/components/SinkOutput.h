#pragma once

#include "components/AudioOutput.h"

#include <memory>

class QAudioSink;
class QIODevice;

// The sound server's default output device through QAudioSink, written to in push mode.
//
// The thread that owns it should not run a Qt event loop: the PulseAudio back end of QAudioSink keeps a 20 ms
// timer on its thread whatever the mode, and on a thread that never turns its loop that timer costs nothing.
// The writer tops the buffer up on its own, far rarer, schedule.
class SinkOutput : public AudioOutput
{
public:
    // Nullptr when the system has no default output device (no sound server, for example).
    static std::unique_ptr<SinkOutput> create(const QAudioFormat &format);
    ~SinkOutput() override;

    bool start() override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 freeFrames() override;
    qint64 write(const qint16 *samples, qint64 frames) override;
    qint64 playedUSecs() override;
    bool failed() override;

private:
    explicit SinkOutput(const QAudioFormat &format);

    std::unique_ptr<QAudioSink> sink_;
    // Owned by the sink, valid from start to stop.
    QIODevice *device_ = nullptr;
};
