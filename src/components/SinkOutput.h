#pragma once

#include "components/AudioOutput.h"

#include <memory>

class QAudioSink;

// The sound server's default output device through QAudioSink, in pull mode.
class SinkOutput : public AudioOutput
{
    Q_OBJECT

public:
    // Nullptr when the system has no default output device (no sound server, for example).
    static std::unique_ptr<SinkOutput> create(const QAudioFormat &format);
    ~SinkOutput() override;

    bool start(QIODevice *source) override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 playedUSecs() override;

private:
    explicit SinkOutput(const QAudioFormat &format);

    std::unique_ptr<QAudioSink> sink_;
    bool running_ = false;
};
