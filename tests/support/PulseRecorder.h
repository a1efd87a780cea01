#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

#include <deque>
#include <utility>
#include <vector>

// Records what the sound server plays: the monitor of its default sink, as 16-bit stereo at 44.1 kHz, through
// parec. Data arrives while the caller's event loop turns (QTest::qWait, QTRY_*). A recorder also keeps a null
// sink rendering in small steps, so playback starts without the delay an idle null sink would add.
class PulseRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int Rate = 44100;
    // The recording's latency asked of the server: what it delivers comes in fragments of about this length.
    static constexpr int LatencyMs = 20;

    explicit PulseRecorder(QObject *parent = nullptr);
    ~PulseRecorder() override;

    // Starts recording and waits until the first samples come. False when no sound server answers.
    bool start(int timeoutMs = 5000);
    void stop();
    QString errorString() const { return error_; }

    // Frames recorded so far; a frame index taken now marks "from here on" for the reading functions.
    qint64 frames();
    // Samples of one channel (0 left, 1 right) as -1..1, from frame first up to (not including) frame last
    // (-1: everything recorded so far).
    std::vector<float> channel(int channel, qint64 first = 0, qint64 last = -1);
    // Waits (turning the event loop) until the recording holds at least count frames.
    bool waitForFrames(qint64 count, int timeoutMs);
    // Waits, without turning the event loop, for data that comes as soon as it is recorded: then the last frame
    // recorded is the sound of now, up to the recording's own latency. Data that comes late (parec or this process
    // not running for a moment on a busy machine) stands further behind the wall clock than the recording's usual
    // lag of the last seconds, and is waited past.
    bool waitForFreshFrames(int timeoutMs);

private:
    void drain();

    QProcess process_;
    QByteArray data_;
    // Since the recording started, and how far the frames recorded stood behind it as each piece came: (ms, frames).
    QElapsedTimer clock_;
    std::deque<std::pair<qint64, qint64>> lags_;
    QString error_;
};
