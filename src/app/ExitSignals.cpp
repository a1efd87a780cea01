#include "app/ExitSignals.h"

#include "app/AppLog.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// The pipe's writing end, for the handler; -1 while no object is installed.
std::atomic<int> writeEnd{-1};

extern "C" void announce(int signalNumber)
{
    const int saved = errno;
    const int fd = writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request the program has yet to read: this one may go.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

} // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent)
{
    // A socket pair rather than a pipe: its writing end is made non-blocking with the call that makes it, so
    // that a handler never waits.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipe_) != 0) {
        qCWarning(lcApp) << "no pipe for the end signals; they end the program at once:" << strerror(errno);
        return;
    }
    writeEnd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = announce;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the kind takes the system's handling, which ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(Handled); ++i) {
        ::sigaction(Handled[i], nullptr, &previous_[i]);
        // A signal that the starter chose to ignore (SIGHUP under nohup) stays ignored.
        if (previous_[i].sa_handler != SIG_IGN)
            ::sigaction(Handled[i], &action, nullptr);
    }
    installed_ = true;
}

ExitSignals::~ExitSignals()
{
    if (!installed_) {
        return;
    }
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &previous_[i], nullptr);
    writeEnd.store(-1);
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void ExitSignals::readPipe()
{
    unsigned char numbers[16];
    const ssize_t got = ::read(pipe_[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < got; ++i)
        emit requested(numbers[i]);
}
