#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A sound server of the test's own, with a null sink as its default output, so that what a test plays and records
// is its own even while other tests play sound at the same time. start() points this process (and the processes it
// starts, such as a PulseRecorder's parec) at it; the server stops with the object.
//
// It is PulseAudio, or PipeWire with its PulseAudio service and its session manager (on a private session bus) when
// VELLORO_SOUND_SERVER is "pipewire": the engine's tests run on both, the program speaking to either the same way.
class PrivateSoundServer
{
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();

    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    // Starts the server and waits until it answers. Call before anything in the process talks to a sound server.
    bool start(int timeoutMs = 20000);
    void stop();
    // Ends the server's processes and starts them again at the same address, as a desktop does after an update;
    // the address this process is pointed at stays the same throughout, so a client finds the server again there.
    void halt();
    bool relaunch(int timeoutMs = 20000);
    // Stops the server's processes where they are (SIGSTOP), as a hung server, and lets them go on (SIGCONT).
    void freeze();
    void thaw();
    bool pipeWire() const { return pipeWire_; }
    QString errorString() const { return error_; }
    // What `pactl` prints for the given arguments on this server.
    QString pactl(const QStringList &arguments);

private:
    bool launch(int timeoutMs);
    QProcess &spawn(const QString &program, const QStringList &arguments);
    bool answers();
    QString whatEnded() const;
    static bool accepts(const QString &path);

    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QProcess bus_;
    QProcessEnvironment environment_;
    QString address_;
    QByteArray previousServer_;
    bool hadServer_ = false;
    bool pointed_ = false;
    bool pipeWire_ = qgetenv("VELLORO_SOUND_SERVER") == "pipewire";
    QString error_;
};
