/*
 * Runs parec on the default sink's monitor and collects its raw output. drain() appends each piece
 * read to data_ and notes how far the recording then stood behind the wall clock. frames() and
 * channel() read data_ at four bytes a frame, and the waits poll frames() until enough data, or
 * fresh data, has come. start() clears what an earlier recording held and restarts the clock the
 * lags are measured against.
 */
#include "support/PulseRecorder.h"

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace
{

// How long the recording's usual lag is remembered, and how far past it data counts as late.
constexpr qint64 LagMemoryMs = 2000;
// Rate * LateMs / 1000 is 44100 * 5 / 1000 = 220 frames: the most the newest piece's lag may
// exceed the smallest lag remembered.
constexpr qint64 LateMs = 5;

} // namespace

PulseRecorder::PulseRecorder(QObject *parent) : QObject(parent)
{
    // Data comes in while an event loop turns, or when a reader calls drain() through frames().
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
    lags_.clear();
    clock_.start();
    // A short latency makes the recording follow the sound closely and makes a null sink render in small steps.
    process_.start(QStringLiteral("parec"),
                   {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                    QStringLiteral("--latency-msec=%1").arg(LatencyMs)});
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("parec did not start: ") + process_.errorString();
        return false;
    }
    // Rate / 20 is 2205 frames, 50 ms of recording, which shows that the monitor delivers.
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
    const QByteArray fresh = process_.readAllStandardOutput();
    if (fresh.isEmpty())
        return;
    data_.append(fresh);
    const qint64 now = clock_.elapsed();
    // The lag is the frames the clock says should exist minus the frames held: at 1000 ms, 44100
    // expected and 43000 held give 1100. Entries older than two seconds are dropped, but the one
    // just added always remains, so the deque is never empty.
    lags_.emplace_back(now, now * Rate / 1000 - data_.size() / 4);
    while (lags_.front().first < now - LagMemoryMs)
        lags_.pop_front();
}

qint64 PulseRecorder::frames()
{
    drain();
    // A frame is two 16-bit samples, four bytes; a trailing partial frame is counted once the rest
    // of it arrives.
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
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qint64 before = frames();
        // A read may bring less than a frame; a piece of data is whole with its first one.
        while (frames() == before) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return false;
            // The wait is at least 1 ms, so it never gets 0 or the -1 that waitForReadyRead takes
            // as no limit.
            process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        // The data is fresh when the newest lag is within 220 frames of the smallest lag of the
        // last two seconds; otherwise this piece came late, and the loop waits for the next one.
        const auto least = std::min_element(lags_.begin(), lags_.end(),
                                            [](const auto &a, const auto &b) { return a.second < b.second; });
        if (lags_.back().second - least->second <= Rate * LateMs / 1000)
            return true;
    }
}

std::vector<float> PulseRecorder::channel(int channel, qint64 first, qint64 last)
{
    const qint64 total = frames();
    // A last below zero or past the recording means everything so far; first is clamped into
    // 0..last, so an empty range gives an empty vector.
    if (last < 0 || last > total)
        last = total;
    first = qBound<qint64>(0, first, last);
    std::vector<float> samples;
    samples.reserve(size_t(last - first));
    for (qint64 frame = first; frame < last; ++frame) {
        qint16 value = 0;
        // Frame f's sample for channel c starts at byte f * 4 + c * 2. memcpy avoids an unaligned
        // read, and dividing by 32768 maps -32768..32767 onto -1 up to just under 1.
        std::memcpy(&value, data_.constData() + frame * 4 + channel * 2, sizeof value);
        samples.push_back(float(value) / 32768.0f);
    }
    return samples;
}
