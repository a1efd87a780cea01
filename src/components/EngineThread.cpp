/*
 * Runs one worker thread that alternates queued work with a service call. post queues under the
 * mutex and wakes the loop. run drains the queue, calls the service, then sleeps for the delay it
 * returned or until woken. finish sets quit_ and joins.
 */
#include "components/EngineThread.h"

#include <chrono>
#include <pthread.h>
#include <unistd.h>

EngineThread::EngineThread(Service service) : service_(std::move(service)) {}

EngineThread::~EngineThread()
{
    finish();
}

void EngineThread::launch()
{
    if (thread_.joinable())
        return;
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    // run stores the tid before it sets running_, so tid() is valid once this returns.
    started_.wait(lock, [this] { return running_; });
}

void EngineThread::post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        // After finish, new work is dropped.
        if (quit_)
            return;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void EngineThread::finish()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    // Without a launch, or after an earlier join, there is nothing to join.
    if (thread_.joinable())
        thread_.join();
}

void EngineThread::run()
{
    tid_.store(gettid());
    pthread_setname_np(pthread_self(), "MSound");
    std::unique_lock lock(mutex_);
    running_ = true;
    started_.notify_all();
    lock.unlock();
    // A first pass, as after any work: the service sets up what it keeps on this thread.
    int delayMs = service_ ? service_() : -1;
    lock.lock();
    for (;;) {
        const auto ready = [this] { return !work_.empty() || quit_; };
        if (delayMs < 0)
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, std::chrono::milliseconds(delayMs), ready);
        // Work posted before the end still runs: the engine's last piece lets go of the output.
        while (!work_.empty()) {
            std::function<void()> work = std::move(work_.front());
            work_.pop_front();
            // Unlocked while the work runs, so a post from another thread never waits on it.
            lock.unlock();
            work();
            lock.lock();
        }
        if (quit_)
            break;
        lock.unlock();
        delayMs = service_ ? service_() : -1;
        lock.lock();
    }
    running_ = false;
}
