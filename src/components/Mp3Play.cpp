#include "components/Mp3Play.h"

#include <QTimer>

// Placeholder until the conversion runs: every job fails.
struct Mp3Play::Job
{
    qint32 bitrate = 128000;
    qint32 sampleRate = 0;
};

Mp3Play::Mp3Play(QObject *parent) : QObject(parent), job_(std::make_unique<Job>()) {}
Mp3Play::~Mp3Play() = default;

qint16 Mp3Play::SetFiles(const QString &, const QString &)
{
    return 0;
}

void Mp3Play::Start()
{
    QTimer::singleShot(0, this, [this] { emit Finished(false); });
}

qint32 Mp3Play::Total() const
{
    return 16950;
}

void Mp3Play::Stop() {}

bool Mp3Play::IsRunning() const
{
    return false;
}
