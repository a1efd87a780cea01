#include "core/BackgroundWork.h"

#include <QMetaObject>
#include <QObject>

#include <condition_variable>

struct BackgroundWork::Entry {
    Job job;
    // The work's generation when the job was queued: its results count only while the work is still at it.
    quint64 generation = 0;
    std::atomic<bool> cancelled{false};
};

struct BackgroundWork::Shared {
    QObject *owner = nullptr;
    // Raised by drop(), on the owner's thread; results are checked against it there, so a result that arrives
    // after a drop is always seen as stale.
    std::atomic<quint64> generation{0};

    mutable std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Entry>> queue;
    std::shared_ptr<Entry> running;
    // Whether the thread is in its loop; it clears this, under the mutex, as its last act.
    bool threadActive = false;
};

BackgroundWork::Task::Task(std::shared_ptr<Shared> shared, std::shared_ptr<Entry> entry)
    : shared_(std::move(shared)), entry_(std::move(entry))
{
}

bool BackgroundWork::Task::cancelled() const
{
    return entry_->cancelled.load(std::memory_order_relaxed);
}

const std::atomic<bool> &BackgroundWork::Task::cancelFlag() const
{
    return entry_->cancelled;
}

void BackgroundWork::Task::post(std::function<void()> result) const
{
    QObject *owner = shared_->owner;
    if (!owner)
        return;
    QMetaObject::invokeMethod(
        owner,
        [shared = shared_, generation = entry_->generation, result = std::move(result)] {
            if (shared->generation.load() == generation)
                result();
        },
        Qt::QueuedConnection);
}

BackgroundWork::BackgroundWork(QObject *owner) : shared_(std::make_shared<Shared>())
{
    shared_->owner = owner;
}

BackgroundWork::~BackgroundWork()
{
    drop();
    wait();
}

void BackgroundWork::start(Job job)
{
    auto entry = std::make_shared<Entry>();
    entry->job = std::move(job);
    entry->generation = shared_->generation.load();
    const std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(std::move(entry));
    if (shared_->threadActive)
        return;
    // A thread that left its loop has nothing more to do than return: joining it does not wait.
    if (thread_.joinable())
        thread_.join();
    shared_->threadActive = true;
    thread_ = std::thread([shared = shared_] { runQueue(shared); });
}

void BackgroundWork::cancel()
{
    const std::lock_guard lock(shared_->mutex);
    for (const std::shared_ptr<Entry> &entry : shared_->queue)
        entry->cancelled = true;
    if (shared_->running)
        shared_->running->cancelled = true;
}

void BackgroundWork::drop()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->queue.clear();
        if (shared_->running)
            shared_->running->cancelled = true;
    }
    ++shared_->generation;
}

void BackgroundWork::wait()
{
    {
        std::unique_lock lock(shared_->mutex);
        shared_->idle.wait(lock, [this] { return !shared_->threadActive; });
    }
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundWork::busy() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->threadActive;
}

void BackgroundWork::runQueue(const std::shared_ptr<Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    while (!shared->queue.empty()) {
        shared->running = std::move(shared->queue.front());
        shared->queue.pop_front();
        const std::shared_ptr<Entry> entry = shared->running;
        lock.unlock();
        Task task(shared, entry);
        entry->job(task);
        lock.lock();
        shared->running.reset();
    }
    shared->threadActive = false;
    shared->idle.notify_all();
}
