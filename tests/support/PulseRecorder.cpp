#include "support/PulseRecorder.h"

#include <QDeadlineTimer>
#include <QTest>

#include <cstring>

PulseRecorder::PulseRecorder(QObject *parent) : QObject(parent)
{
    connect(&process_, &QProcess::readyReadStandardOutput, this, &PulseRecorder::drain);
}

PulseRecorder::~PulseRecorder()
{
    stop();
}

bool PulseRecorder::start(int timeoutMs)
{
    stop();
    data_.clear();
    // A short latency makes the recording follow the sound closely and makes a null sink render in small steps.
    process_.start(QStringLiteral("parec"),
                   {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                    QStringLiteral("--latency-msec=%1").arg(LatencyMs)});
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("parec did not start: ") + process_.errorString();
        return false;
    }
    if (!waitForFrames(Rate / 20, timeoutMs)) {
        error_ = QStringLiteral("no sound from the default monitor: ") +
                 QString::fromLocal8Bit(process_.readAllStandardError());
        stop();
        return false;
    }
    return true;
}

void PulseRecorder::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

void PulseRecorder::drain()
{
    data_.append(process_.readAllStandardOutput());
}

qint64 PulseRecorder::frames()
{
    drain();
    return data_.size() / 4;
}

bool PulseRecorder::waitForFrames(qint64 count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (frames() < count) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool PulseRecorder::waitForFreshFrames(int timeoutMs)
{
    const qint64 before = frames();
    QDeadlineTimer deadline(timeoutMs);
    // A read may bring less than a frame; the wait ends with the first one.
    while (frames() == before) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

std::vector<float> PulseRecorder::channel(int channel, qint64 first, qint64 last)
{
    const qint64 total = frames();
    if (last < 0 || last > total)
        last = total;
    first = qBound<qint64>(0, first, last);
    std::vector<float> samples;
    samples.reserve(size_t(last - first));
    for (qint64 frame = first; frame < last; ++frame) {
        qint16 value = 0;
        std::memcpy(&value, data_.constData() + frame * 4 + channel * 2, sizeof value);
        samples.push_back(float(value) / 32768.0f);
    }
    return samples;
}
