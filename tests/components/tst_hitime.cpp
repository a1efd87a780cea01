/*
 * Tests the HiTime timer by spying on its Tick signal while the event loop runs: it ticks at its
 * interval, stays silent while disabled or at an interval of zero or below, and follows interval
 * changes while running. Resting stops the ticks without changing Interval or Enabled.
 */
#include "components/HiTime.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class TestHiTime : public QObject
{
    Q_OBJECT

private slots:
    void ticksAtItsInterval();
    void neverTicksWhileDisabledOrAtZero_data();
    void neverTicksWhileDisabledOrAtZero();
    void changingTheIntervalWhileRunningKeepsTicking();
    void restingKeepsItsSettingsAndTicksAgainAfter();
};

void TestHiTime::ticksAtItsInterval()
{
    HiTime timer;
    timer.SetInterval(15);
    timer.SetEnabled(true);
    QSignalSpy ticks(&timer, &HiTime::Tick);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(600);
    // Ticks the measured time allows, e.g. 600 ms / 15 = 40, so the count must lie between 24 and
    // 41.
    const double expected = clock.elapsed() / 15.0;
    // A precise timer on a loaded machine may lose a few ticks but never gains any.
    QVERIFY2(ticks.count() <= expected + 1, qPrintable(QString::number(ticks.count())));
    QVERIFY2(ticks.count() >= expected * 0.6, qPrintable(QString::number(ticks.count())));
}

void TestHiTime::neverTicksWhileDisabledOrAtZero_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled at 0") << 0 << true;
    QTest::newRow("enabled below 0") << -5 << true;
    QTest::newRow("disabled at 10") << 10 << false;
}

void TestHiTime::neverTicksWhileDisabledOrAtZero()
{
    QFETCH(int, interval);
    QFETCH(bool, enabled);
    HiTime timer;
    // The timer is started at 5 first, so each row must stop a running timer, not just leave an
    // idle one silent.
    timer.SetEnabled(true);
    timer.SetInterval(5);
    timer.SetInterval(interval);
    timer.SetEnabled(enabled);
    QCOMPARE(timer.Interval(), interval);
    QCOMPARE(timer.Enabled(), enabled);
    QSignalSpy ticks(&timer, &HiTime::Tick);
    QTest::qWait(200);
    QCOMPARE(ticks.count(), 0);
}

void TestHiTime::changingTheIntervalWhileRunningKeepsTicking()
{
    HiTime timer;
    timer.SetEnabled(true);
    // Enabled at interval 0 gives no ticks; the later SetInterval(20) alone must start them.
    timer.SetInterval(0);
    QSignalSpy ticks(&timer, &HiTime::Tick);
    timer.SetInterval(20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 2000);
    timer.SetEnabled(false);
    const int stoppedAt = ticks.count();
    QTest::qWait(100);
    QCOMPARE(ticks.count(), stoppedAt);
}

// Resting stops the ticks without touching Interval or Enabled, also across changes of either; waking picks the
// ticks up again at the interval set meanwhile.
void TestHiTime::restingKeepsItsSettingsAndTicksAgainAfter()
{
    HiTime timer;
    timer.SetInterval(10);
    timer.SetEnabled(true);
    QSignalSpy ticks(&timer, &HiTime::Tick);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, 2000);
    timer.SetResting(true);
    timer.SetInterval(20);
    // Turning Enabled off and on while resting must not wake the timer.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    QVERIFY(timer.Resting());
    QCOMPARE(timer.Interval(), 20);
    QVERIFY(timer.Enabled());
    const int restedAt = ticks.count();
    QTest::qWait(150);
    QCOMPARE(ticks.count(), restedAt);

    timer.SetResting(false);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= restedAt + 3, 2000);
    timer.SetEnabled(false);
    // Waking while disabled must not start the ticks again.
    timer.SetResting(false);
    const int stoppedAt = ticks.count();
    QTest::qWait(100);
    QCOMPARE(ticks.count(), stoppedAt);
}

QTEST_GUILESS_MAIN(TestHiTime)
#include "tst_hitime.moc"
