#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>

// The engine's own thread. It runs no Qt event loop; it sleeps until the user-interface thread hands it work or
// until its service asks to run again, so a playing song wakes it a few times a second rather than at every tick
// of a timer. Work is handed over and never waited for: the engine may be waiting on a slow sound server, and the
// windows must not wait with it. What the work brings about comes back by queued signals.
// A joined system thread rather than a QThread: QThread::wait() returns once the thread says it is done, while its
// exit handlers may still be releasing Qt's record of it; a join returns only once the thread has wholly ended, so
// nothing of it is left when the engine has gone.
class EngineThread
{
public:
    // Called after every piece of work and whenever its last answer has run out: returns the milliseconds until
    // it wants to run again, or a negative number to wait for the next piece of work.
    using Service = std::function<int()>;

    explicit EngineThread(Service service);
    // Ends the thread and waits for it.
    ~EngineThread();
    EngineThread(const EngineThread &) = delete;
    EngineThread &operator=(const EngineThread &) = delete;

    // Starts the thread and returns once it runs.
    void launch();
    // Queues work for this thread and returns at once; pieces of work run in the order they were posted.
    void post(std::function<void()> work);
    // Runs the work still queued, ends the loop and waits for the thread to finish.
    void finish();
    // The kernel's id of the thread (valid after launch).
    pid_t tid() const { return tid_.load(); }

private:
    void run();

    Service service_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable started_;
    std::deque<std::function<void()>> work_;
    bool quit_ = false;
    bool running_ = false;
    std::atomic<pid_t> tid_{0};
};
