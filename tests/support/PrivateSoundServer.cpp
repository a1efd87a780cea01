/*
 * Runs a sound server in a private temporary folder. start() builds a child environment whose
 * runtime, state and config folders all lie in that folder, starts a private session bus when
 * PipeWire is chosen, and launches the server's processes through launch(). Only then does it
 * point this process's PULSE_SERVER at the server's socket. launch() and halt() start and end the
 * processes kept in processes_, so relaunch() reuses the environment and the address unchanged.
 * stop() also ends the bus and puts PULSE_SERVER back as it was.
 */
#include "support/PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Ends every process and restores PULSE_SERVER, so a failing test cannot leave the server running
// or this process pointed at it.
PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::start(int timeoutMs)
{
    // Without its temporary folder the server has nowhere for its sockets, logs or state, so
    // nothing is started.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString root = dir_.path();
    const QString runtime = root + QStringLiteral("/runtime");
    for (const QString &folder : {runtime, root + QStringLiteral("/state"), root + QStringLiteral("/config")})
        QDir().mkpath(folder);
    // The runtime folder is made accessible to its owner only, as the XDG base directory rules ask
    // of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The children get the system environment with every sound-related folder moved into the
    // private one; PULSE_SERVER and PIPEWIRE_REMOTE are removed so that neither the server nor its
    // clients reach the desktop's server.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment_.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    environment_.insert(QStringLiteral("PULSE_STATE_PATH"), root + QStringLiteral("/state"));
    environment_.insert(QStringLiteral("PULSE_CONFIG_PATH"), root + QStringLiteral("/config"));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment_.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
    environment_.remove(QStringLiteral("PULSE_SERVER"));
    environment_.remove(QStringLiteral("PIPEWIRE_REMOTE"));
    // For example unix:<folder>/runtime/pulse/native; launch() drops the five characters of
    // "unix:" to get the socket's file path.
    address_ = QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native");

    if (pipeWire_) {
        // PipeWire's session manager wants a session bus: a private one, so that nothing of the desktop's is seen.
        bus_.setProcessEnvironment(environment_);
        bus_.setStandardErrorFile(QProcess::nullDevice());
        // With --print-address=1 the bus writes its address as a line on its standard output,
        // which waitForReadyRead awaits and readLine takes.
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted(timeoutMs) || !bus_.waitForReadyRead(timeoutMs)) {
            error_ = QStringLiteral("no session bus for PipeWire");
            return false;
        }
        environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                            QString::fromLocal8Bit(bus_.readLine()).trimmed());
    }
    if (!launch(timeoutMs))
        return false;
    // PULSE_SERVER changes only after the server answers; hadServer_ tells an unset variable from
    // an empty one, so that stop() can restore either.
    hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    previousServer_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", address_.toLocal8Bit());
    pointed_ = true;
    return true;
}

QProcess &PrivateSoundServer::spawn(const QString &program, const QStringList &arguments)
{
    // processes_ owns each QProcess through a unique_ptr, so the returned reference stays valid as
    // more are added. The process's errors are appended to <program>.log in the private folder,
    // which whatEnded() reads back.
    processes_.push_back(std::make_unique<QProcess>());
    QProcess &process = *processes_.back();
    process.setProcessEnvironment(environment_);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(dir_.path() + QStringLiteral("/%1.log").arg(program), QIODevice::Append);
    process.start(program, arguments);
    return process;
}

bool PrivateSoundServer::launch(int timeoutMs)
{
    const QString socket = address_.mid(5);
    QDir().mkpath(QFileInfo(socket).path());
    if (pipeWire_) {
        // The session manager and the PulseAudio service are PipeWire's clients: started before its socket listens,
        // the service stays up but unconnected, and never answers. A restart meets the old socket's file.
        const QString core = QFileInfo(socket).path() + QStringLiteral("/../pipewire-0");
        QFile::remove(core);
        QProcess &pipewire = spawn(QStringLiteral("pipewire"), {});
        QDeadlineTimer listening(timeoutMs);
        // accepts() is polled every 20 ms; a pipewire that ends early stops the wait at once
        // rather than at the deadline.
        while (!accepts(core)) {
            if (listening.hasExpired() || pipewire.state() == QProcess::NotRunning) {
                error_ = QStringLiteral("PipeWire did not listen on its socket") + whatEnded();
                halt();
                return false;
            }
            QThread::msleep(20);
        }
        spawn(QStringLiteral("wireplumber"), {});
        spawn(QStringLiteral("pipewire-pulse"), {});
    } else {
        // Debian 12's PulseAudio sometimes aborts on an assertion of its memfd pools ("Cannot send block reference
        // with non-registered memfd ID") while one client records what another plays, as these tests do; its
        // older POSIX shared memory carries the same samples.
        spawn(QStringLiteral("pulseaudio"),
              {QStringLiteral("--daemonize=no"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"),
               QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
               QStringLiteral("--enable-memfd=no"),
               QStringLiteral("--log-target=file:") + dir_.path() + QStringLiteral("/pulse.log"), QStringLiteral("-n"),
               QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
               QStringLiteral("--load=module-null-sink sink_name=velloro_null rate=44100 channels=2"),
               QStringLiteral("--load=module-always-sink")});
    }
    // Any process that fails to start ends the rest through halt(), so a false return leaves
    // processes_ empty.
    for (const auto &process : processes_) {
        if (!process->waitForStarted(timeoutMs)) {
            error_ = process->program() + QStringLiteral(" did not start: ") + process->errorString();
            halt();
            return false;
        }
    }
    QDeadlineTimer deadline(timeoutMs);
    // The PulseAudio command line already loads the null sink, so only PipeWire still needs one
    // loaded through pactl, once; a non-empty answer from load-module (the new module's index)
    // marks it done.
    bool sink = !pipeWire_;
    // answers() succeeds only once the server takes commands and the null sink exists, since it
    // makes velloro_null the default sink; the loop thus ends with that sink as the default
    // output.
    while (!answers()) {
        const bool died = std::any_of(processes_.begin(), processes_.end(),
                                      [](const auto &process) { return process->state() == QProcess::NotRunning; });
        if (deadline.hasExpired() || died) {
            error_ = QStringLiteral("the private sound server did not answer") + whatEnded();
            halt();
            return false;
        }
        // PipeWire makes no sink of its own without a device: the null sink is asked of its PulseAudio service.
        if (!sink && !pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                             QStringLiteral("sink_name=velloro_null"), QStringLiteral("rate=44100"),
                             QStringLiteral("channels=2")})
                          .isEmpty())
            sink = true;
        QThread::msleep(50);
    }
    return true;
}

// Whether a Unix socket at the path takes a connection.
bool PrivateSoundServer::accepts(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The path must leave room in sun_path for the terminating zero that the zero-initialized
    // address supplies; a longer path counts as not accepting.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    const bool connected = ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    return connected;
}

// Which of the server's processes ended and the end of what they logged, for a failure's message.
QString PrivateSoundServer::whatEnded() const
{
    QString said;
    for (const auto &process : processes_) {
        const QString name = QFileInfo(process->program()).fileName();
        // Exit codes are reported only for processes that have ended; logs are reported for every
        // process, each cut to its last 1500 bytes.
        if (process->state() == QProcess::NotRunning)
            said += QStringLiteral("; %1 ended with %2").arg(name).arg(process->exitCode());
        QFile log(dir_.path() + QStringLiteral("/%1.log").arg(name));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll();
            if (!text.isEmpty())
                said += QStringLiteral("\n%1 logged: %2").arg(name, QString::fromLocal8Bit(text.right(1500)));
        }
    }
    return said;
}

bool PrivateSoundServer::answers()
{
    QProcess pactl;
    pactl.setStandardOutputFile(QProcess::nullDevice());
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--server=") + address_, QStringLiteral("set-default-sink"),
                                          QStringLiteral("velloro_null")});
    // Two seconds per try; a pactl that hangs, crashes or exits nonzero counts as no answer, and
    // launch() tries again after 50 ms.
    return pactl.waitForFinished(2000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

QString PrivateSoundServer::pactl(const QStringList &arguments)
{
    QProcess pactl;
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address_} + arguments);
    // An empty string is returned when pactl does not finish within five seconds or exits nonzero.
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return {};
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

bool PrivateSoundServer::relaunch(int timeoutMs)
{
    // bus_, environment_ and address_ stay as start() set them, so the new processes listen at the
    // address this process already points to.
    halt();
    return launch(timeoutMs);
}

void PrivateSoundServer::freeze()
{
    for (const auto &process : processes_)
        ::kill(pid_t(process->processId()), SIGSTOP);
}

void PrivateSoundServer::thaw()
{
    for (const auto &process : processes_)
        ::kill(pid_t(process->processId()), SIGCONT);
}

void PrivateSoundServer::halt()
{
    // A stopped process keeps SIGTERM pending until it continues, so thawing first lets
    // terminate() act instead of waiting out three seconds before kill().
    thaw();
    // The PulseAudio service goes first, so that no client is moved elsewhere while the rest goes.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        QProcess &process = **it;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    // Clearing destroys the QProcess objects, so the next launch() starts from an empty list.
    processes_.clear();
}

void PrivateSoundServer::stop()
{
    halt();
    if (bus_.state() != QProcess::NotRunning) {
        bus_.terminate();
        if (!bus_.waitForFinished(3000)) {
            bus_.kill();
            bus_.waitForFinished(3000);
        }
    }
    // pointed_ guards the restore, so that a second stop() (the destructor's) or a stop() after a
    // failed start() leaves PULSE_SERVER alone.
    if (pointed_) {
        pointed_ = false;
        if (hadServer_)
            qputenv("PULSE_SERVER", previousServer_);
        else
            qunsetenv("PULSE_SERVER");
    }
}
