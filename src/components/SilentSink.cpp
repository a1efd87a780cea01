#include "components/SilentSink.h"

#include <QIODevice>

SilentSink::SilentSink(const QAudioFormat &format, QObject *parent) : AudioOutput(format, parent)
{
    timer_.setInterval(PullIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SilentSink::pull);
}

bool SilentSink::start(QIODevice *source)
{
    source_ = source;
    pulledFrames_ = 0;
    elapsedBeforeUSecs_ = 0;
    suspended_ = false;
    clock_.start();
    timer_.start();
    pull();
    return true;
}

void SilentSink::stop()
{
    timer_.stop();
    source_ = nullptr;
    suspended_ = false;
    clock_.invalidate();
    pulledFrames_ = 0;
    elapsedBeforeUSecs_ = 0;
}

void SilentSink::suspend()
{
    if (!source_ || suspended_)
        return;
    elapsedBeforeUSecs_ = elapsedUSecs();
    suspended_ = true;
    timer_.stop();
}

void SilentSink::resume()
{
    if (!source_ || !suspended_)
        return;
    suspended_ = false;
    clock_.start();
    timer_.start();
    pull();
}

qint64 SilentSink::elapsedUSecs() const
{
    if (suspended_ || !clock_.isValid())
        return elapsedBeforeUSecs_;
    return elapsedBeforeUSecs_ + clock_.nsecsElapsed() / 1000;
}

qint64 SilentSink::playedUSecs()
{
    // What was taken and what time has let pass, whichever is less: a source that ran dry stops the sound.
    const int rate = qMax(1, format().sampleRate());
    return qMin(elapsedUSecs(), pulledFrames_ * 1'000'000 / rate);
}

void SilentSink::pull()
{
    if (!source_)
        return;
    const int frameBytes = format().bytesPerFrame();
    const qint64 dueFrames = (elapsedUSecs() + LeadUSecs) * format().sampleRate() / 1'000'000;
    const qint64 wanted = dueFrames - pulledFrames_;
    if (wanted <= 0 || frameBytes <= 0)
        return;
    scratch_.resize(size_t(wanted * frameBytes));
    const qint64 got = source_->read(scratch_.data(), qint64(scratch_.size()));
    if (got > 0)
        pulledFrames_ += got / frameBytes;
    if (got <= 0 && source_->atEnd())
        timer_.stop();
}
