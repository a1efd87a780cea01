#pragma once

#include <QtGlobal>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// Work that runs off the owner's thread (the user-interface thread) for an owner object: the frame count of a
// song, a conversion, the drive search, the font list. Jobs run one after another, in the order given, on a
// thread that exists while there is work and ends when there is none, so an idle owner costs no thread and no
// wake-up.
//
// A job is told to stop by cancel(): it checks its flag between small steps and returns early, and what it hands
// back still arrives (a search that was stopped reports what it found so far). drop() also cancels, and from then
// on nothing the dropped jobs hand back reaches the owner, not even what was already on its way: a result of an
// earlier song or an earlier conversion never lands on a later one. Results reach the owner through Task::post,
// which runs them on the owner's thread, in the order they were posted, always after the call that started the job
// has returned.
//
// Everything but Task is used on the owner's thread. The owner outlives this object (it is a member of the owner,
// or of something the owner holds): the end of this object drops its jobs and waits for the one that runs.
class BackgroundWork
{
    struct Shared;
    struct Entry;

public:
    // What a job sees of itself while it runs on the work's thread.
    class Task
    {
    public:
        // True once the job was cancelled or dropped: it returns as soon as it can.
        bool cancelled() const;
        // The same, for code that watches a flag of its own kind (a walk, a scan).
        const std::atomic<bool> &cancelFlag() const;
        // Runs `result` on the owner's thread, unless the job has been dropped by the time it gets there.
        void post(std::function<void()> result) const;

    private:
        friend class BackgroundWork;
        Task(std::shared_ptr<Shared> shared, std::shared_ptr<Entry> entry);

        std::shared_ptr<Shared> shared_;
        std::shared_ptr<Entry> entry_;
    };

    using Job = std::function<void(Task &task)>;

    // `owner` receives what the jobs post; it may be null for work that posts nothing.
    explicit BackgroundWork(QObject *owner);
    // Drops every job and waits for the one that runs.
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // Queues `job` behind the jobs not yet done.
    void start(Job job);
    // Tells every job queued or running to stop; what they post still arrives.
    void cancel();
    // Cancels every job, removes those that have not begun, and discards what any of them posts from now on.
    void drop();
    // Returns when no job is queued or running. A job that waits on the owner's thread must not be waited for.
    void wait();
    // Whether a job is queued or running.
    bool busy() const;

private:
    static void runQueue(const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
