#pragma once

#include "components/AudioOutput.h"

#include <QElapsedTimer>
#include <QTimer>

#include <vector>

// Stands in for a sound device where there is none: takes the samples at the pace a device would play them and
// lets them go unheard, so positions advance and songs end as they would with sound.
class SilentSink : public AudioOutput
{
    Q_OBJECT

public:
    explicit SilentSink(const QAudioFormat &format, QObject *parent = nullptr);

    bool start(QIODevice *source) override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 playedUSecs() override;

private:
    // A device's buffer: samples are taken this far ahead of the sound's time.
    static constexpr qint64 LeadUSecs = 100'000;
    // How often samples are taken: a few times per lead, so the buffer never runs dry.
    static constexpr int PullIntervalMs = 40;

    void pull();
    qint64 elapsedUSecs() const;

    QIODevice *source_ = nullptr;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 elapsedBeforeUSecs_ = 0;
    qint64 pulledFrames_ = 0;
    bool suspended_ = false;
    std::vector<char> scratch_;
};
