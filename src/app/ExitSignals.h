#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

// The system's requests to end the program: SIGTERM (`kill`, a session that ends, a service manager), SIGINT
// (Ctrl+C in a terminal) and SIGHUP (the terminal or session closed). Each is announced as `requested` on the
// thread that made this object, from its event loop, where the program may do anything; the handler itself only
// writes the signal's number into a pipe, which is all a signal handler may safely do.
//
// A second signal of the same kind ends the program at once, the system's way, in case the first one's exit
// cannot finish. A signal that the program was started ignoring (SIGHUP under nohup) stays ignored. One object at a
// time; its end gives the signals back their earlier handling.
class ExitSignals : public QObject
{
    Q_OBJECT

public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

    ExitSignals(const ExitSignals &) = delete;
    ExitSignals &operator=(const ExitSignals &) = delete;

    // Whether the handlers are in place (false when the pipe could not be made; the signals then end the
    // program the system's way, as without this object).
    bool installed() const { return installed_; }

    static constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

signals:
    void requested(int signalNumber);

private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
    struct sigaction previous_[std::size(Handled)] = {};
    bool installed_ = false;
};
