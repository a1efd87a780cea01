#include "components/Mp3Enc.h"

#include <QTimer>

// Placeholder until the conversion runs: every job fails.
struct Mp3Enc::Job
{
    qint32 bitrate = 128000;
    qint32 sampleRate = 0;
};

Mp3Enc::Mp3Enc(QObject *parent) : QObject(parent), job_(std::make_unique<Job>()) {}
Mp3Enc::~Mp3Enc() = default;

qint16 Mp3Enc::SetFiles(const QString &, const QString &)
{
    return 0;
}

void Mp3Enc::Start()
{
    QTimer::singleShot(0, this, [this] { emit Finished(false); });
}

qint32 Mp3Enc::Total() const
{
    return 16950;
}

void Mp3Enc::Stop() {}

bool Mp3Enc::IsRunning() const
{
    return false;
}

void Mp3Enc::SetOutputBitrate(qint32 bitsPerSecond)
{
    job_->bitrate = bitsPerSecond;
}

qint32 Mp3Enc::OutputBitrate() const
{
    return job_->bitrate;
}

void Mp3Enc::SetSampleRate(qint32 hertz)
{
    job_->sampleRate = hertz;
}

qint32 Mp3Enc::SampleRate() const
{
    return job_->sampleRate;
}
