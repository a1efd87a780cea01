#include "support/PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::start(int timeoutMs)
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString root = dir_.path();
    const QString runtime = root + QStringLiteral("/runtime");
    for (const QString &folder : {runtime, root + QStringLiteral("/state"), root + QStringLiteral("/config")})
        QDir().mkpath(folder);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = runtime + QStringLiteral("/native");
    address_ = QStringLiteral("unix:") + socket;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), root + QStringLiteral("/state"));
    environment.insert(QStringLiteral("PULSE_CONFIG_PATH"), root + QStringLiteral("/config"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(environment);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"),
                   QStringLiteral("--log-target=file:") + root + QStringLiteral("/pulse.log"), QStringLiteral("-n"),
                   QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                   QStringLiteral("--load=module-null-sink sink_name=velloro_null rate=44100 channels=2"),
                   QStringLiteral("--load=module-always-sink")});
    if (!server_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (!answers()) {
        if (deadline.hasExpired() || server_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("the private sound server did not answer");
            stop();
            return false;
        }
        QThread::msleep(50);
    }
    hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    previousServer_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", address_.toLocal8Bit());
    return true;
}

bool PrivateSoundServer::answers()
{
    QProcess pactl;
    pactl.setStandardOutputFile(QProcess::nullDevice());
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--server=") + address_, QStringLiteral("set-default-sink"),
                                          QStringLiteral("velloro_null")});
    return pactl.waitForFinished(2000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

void PrivateSoundServer::stop()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    if (!address_.isEmpty() && qgetenv("PULSE_SERVER") == address_.toLocal8Bit()) {
        if (hadServer_)
            qputenv("PULSE_SERVER", previousServer_);
        else
            qunsetenv("PULSE_SERVER");
    }
}
