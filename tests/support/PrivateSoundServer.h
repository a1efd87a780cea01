#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, with a null sink as its default output, so that what a test plays and
// records is its own even while other tests play sound at the same time. start() points this process (and the
// processes it starts, such as a PulseRecorder's parec) at it; the server stops with the object.
class PrivateSoundServer
{
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();

    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    // Starts the server and waits until it answers. Call before anything in the process talks to a sound server.
    bool start(int timeoutMs = 10000);
    void stop();
    QString errorString() const { return error_; }

private:
    bool answers();

    QTemporaryDir dir_;
    QProcess server_;
    QString address_;
    QByteArray previousServer_;
    bool hadServer_ = false;
    QString error_;
};
