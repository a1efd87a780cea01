// Work off the owner's thread: jobs run in order on a thread of their own, stop when told, and what they hand back
// reaches the owner on its thread, unless they were dropped meanwhile.

#include "core/BackgroundWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

namespace
{

// Spins until the job is told to stop, within a bound that only a broken cancel reaches.
bool waitForCancel(const BackgroundWork::Task &task)
{
    const QDeadlineTimer bound(std::chrono::seconds(30));
    while (!task.cancelled()) {
        if (bound.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void resultsArriveOnTheOwnersThreadInOrder();
    void droppedResultsNeverArrive_data();
    void droppedResultsNeverArrive();
    void cancelStopsJobsAndKeepsTheirResults();
    void dropRemovesJobsNotYetBegun();
    void endOfTheWorkStopsAndWaitsForItsJob();
};

void TestBackgroundWork::resultsArriveOnTheOwnersThreadInOrder()
{
    QObject owner;
    BackgroundWork work(&owner);
    QList<int> arrived;
    QList<QThread *> arrivedOn;
    QList<QThread *> ranOn;
    for (int job = 0; job < 3; ++job) {
        work.start([&, job](BackgroundWork::Task &task) {
            ranOn << QThread::currentThread();
            task.post([&, job] {
                arrived << job * 10;
                arrivedOn << QThread::currentThread();
            });
            task.post([&, job] { arrived << job * 10 + 1; });
        });
    }
    work.wait();
    QVERIFY(!work.busy());
    // Posted, not called: nothing arrives before the owner's thread turns its event loop.
    QVERIFY(arrived.isEmpty());
    QTRY_COMPARE(arrived, (QList<int>{0, 1, 10, 11, 20, 21}));
    QCOMPARE(ranOn.size(), 3);
    for (QThread *thread : std::as_const(ranOn))
        QVERIFY(thread != owner.thread());
    for (QThread *thread : std::as_const(arrivedOn))
        QCOMPARE(thread, owner.thread());

    // The thread ended with the work; a later job gets one again.
    bool later = false;
    work.start([&](BackgroundWork::Task &task) { task.post([&] { later = true; }); });
    QTRY_VERIFY(later);
}

void TestBackgroundWork::droppedResultsNeverArrive_data()
{
    QTest::addColumn<bool>("postedBeforeTheDrop");
    QTest::newRow("already on its way") << true;
    QTest::newRow("posted after the drop") << false;
}

// A result of an earlier job (an earlier song's length, an earlier conversion's end) never lands on a later one.
void TestBackgroundWork::droppedResultsNeverArrive()
{
    QFETCH(bool, postedBeforeTheDrop);
    QObject owner;
    BackgroundWork work(&owner);
    QStringList arrived;
    std::binary_semaphore dropped(0);
    std::binary_semaphore posted(0);
    work.start([&](BackgroundWork::Task &task) {
        if (!postedBeforeTheDrop)
            dropped.acquire();
        task.post([&] { arrived << QStringLiteral("stale"); });
        posted.release();
    });
    if (postedBeforeTheDrop)
        posted.acquire();
    work.drop();
    dropped.release();
    work.start([&](BackgroundWork::Task &task) {
        const bool cancelled = task.cancelled();
        task.post([&, cancelled] { arrived << (cancelled ? QStringLiteral("cancelled") : QStringLiteral("current")); });
    });
    work.wait();
    QTRY_COMPARE(arrived, QStringList{QStringLiteral("current")});
    QCoreApplication::processEvents();
    QCOMPARE(arrived, QStringList{QStringLiteral("current")});
}

void TestBackgroundWork::cancelStopsJobsAndKeepsTheirResults()
{
    QObject owner;
    BackgroundWork work(&owner);
    std::binary_semaphore running(0);
    QStringList arrived;
    work.start([&](BackgroundWork::Task &task) {
        running.release();
        const bool stopped = waitForCancel(task);
        task.post([&, stopped] { arrived << (stopped ? QStringLiteral("stopped early") : QStringLiteral("ran on")); });
    });
    // Queued behind the first: told to stop before it begins.
    work.start([&](BackgroundWork::Task &task) {
        const bool stopped = task.cancelled();
        task.post(
            [&, stopped] { arrived << (stopped ? QStringLiteral("told at start") : QStringLiteral("not told")); });
    });
    running.acquire();
    QVERIFY(work.busy());
    work.cancel();
    QTRY_COMPARE(arrived, (QStringList{QStringLiteral("stopped early"), QStringLiteral("told at start")}));

    // A cancel does not carry over to jobs that come after it.
    bool fresh = false;
    work.start([&](BackgroundWork::Task &task) { fresh = !task.cancelled(); });
    work.wait();
    QVERIFY(fresh);
}

void TestBackgroundWork::dropRemovesJobsNotYetBegun()
{
    QObject owner;
    BackgroundWork work(&owner);
    std::binary_semaphore running(0);
    std::atomic<bool> firstStopped{false};
    std::atomic<bool> secondRan{false};
    work.start([&](BackgroundWork::Task &task) {
        running.release();
        firstStopped = waitForCancel(task);
    });
    work.start([&](BackgroundWork::Task &) { secondRan = true; });
    running.acquire();
    work.drop();
    work.wait();
    QVERIFY(firstStopped);
    QVERIFY(!secondRan);
}

void TestBackgroundWork::endOfTheWorkStopsAndWaitsForItsJob()
{
    QObject owner;
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    bool arrived = false;
    {
        BackgroundWork work(&owner);
        std::binary_semaphore running(0);
        work.start([&, stopped](BackgroundWork::Task &task) {
            running.release();
            *stopped = waitForCancel(task);
            task.post([&] { arrived = true; });
        });
        running.acquire();
    }
    // The job had returned when the work was gone, and what it posted on its way out goes nowhere.
    QVERIFY(stopped->load());
    QCoreApplication::processEvents();
    QVERIFY(!arrived);
}

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
