#include "components/EngineThread.h"

#include <QCoreApplication>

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
    {
        std::lock_guard lock(mutex_);
        running_ = true;
    }
    thread_ = std::thread([this] { run(); });
    call([] {});
}

void EngineThread::call(const std::function<void()> &work)
{
    std::unique_lock lock(mutex_);
    if (quit_ || !running_)
        return;
    work_ = &work;
    const std::uint64_t turn = finished_ + 1;
    wake_.notify_one();
    done_.wait(lock, [&] { return finished_ >= turn || quit_; });
}

void EngineThread::finish()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void EngineThread::run()
{
    tid_.store(gettid());
    pthread_setname_np(pthread_self(), "MSound");
    int delayMs = -1;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return work_ != nullptr || quit_; };
        if (delayMs < 0)
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, std::chrono::milliseconds(delayMs), ready);
        if (quit_)
            break;
        if (work_) {
            const std::function<void()> *work = work_;
            lock.unlock();
            (*work)();
            lock.lock();
            work_ = nullptr;
            ++finished_;
            done_.notify_all();
        }
        lock.unlock();
        delayMs = service_ ? service_() : -1;
        QCoreApplication::sendPostedEvents();
        lock.lock();
    }
    running_ = false;
    lock.unlock();
    QCoreApplication::sendPostedEvents();
}
