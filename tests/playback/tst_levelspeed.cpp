/*
 * Pins the level display's speed rules as plain functions with no application object. TimerUp and
 * TimerDown each take a LevelTimers pair, which is an interval and an enabled flag for each of
 * HiTime1 and HiTime2. They return a SpeedResult with the new pair, a flatten flag and the
 * interval text to show. LevelDisplayStartup turns a stored display string and a stored interval
 * into the start-up mode, timers, flatten flag and labels. The data-driven tests pass whole
 * before/after structs, so LevelTimers is registered as a meta-type, made printable and compared
 * with QCOMPARE.
 */
#include "playback/LevelSpeed.h"

#include <QTest>

// Registers LevelTimers with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to store it as a data column and fetch it back.
Q_DECLARE_METATYPE(LevelTimers)

namespace QTest
{
// QTest calls this to print both sides of a failing QCOMPARE on LevelTimers, for example "HiTime1
// 10 on, HiTime2 10 off". The text goes through qstrdup because QTest frees the returned buffer
// itself.
template <> char *toString(const LevelTimers &t)
{
    return qstrdup(qPrintable(QStringLiteral("HiTime1 %1%2, HiTime2 %3%4")
                                  .arg(t.interval1)
                                  .arg(t.enabled1 ? " on" : " off")
                                  .arg(t.interval2)
                                  .arg(t.enabled2 ? " on" : " off")));
}
} // namespace QTest

class TestLevelSpeed : public QObject
{
    Q_OBJECT

private slots:
    void timerUp_data();
    void timerUp();
    void timerDown_data();
    void timerDown();
    void repeatedPressesClampAndStay();
    void startup_data();
    void startup();
};

// Rows for a faster press. Both intervals drop by 5, but when HiTime1 would fall below 5 (8 gives
// 3), both go to 0 and flatten is set; the same happens for 5 and for 0. The shown text is HiTime2
// whenever enabled2 is set, else HiTime1 when enabled1 is set, else empty.
void TestLevelSpeed::timerUp_data()
{
    QTest::addColumn<LevelTimers>("before");
    QTest::addColumn<LevelTimers>("after");
    QTest::addColumn<bool>("flatten");
    QTest::addColumn<QString>("shown");

    QTest::newRow("15 to 10") << LevelTimers{15, true, 15, false} << LevelTimers{10, true, 10, false} << false << "10";
    QTest::newRow("10 to 5") << LevelTimers{10, true, 10, false} << LevelTimers{5, true, 5, false} << false << "5";
    QTest::newRow("5 to 0 flat") << LevelTimers{5, true, 5, false} << LevelTimers{0, true, 0, false} << true << "0";
    QTest::newRow("0 stays 0") << LevelTimers{0, false, 0, true} << LevelTimers{0, false, 0, true} << true << "0";
    QTest::newRow("8 below 5") << LevelTimers{8, true, 30, false} << LevelTimers{0, true, 0, false} << true << "0";
    // Only HiTime1 is tested, so HiTime2 may drop below 0.
    QTest::newRow("HiTime2 below 0") << LevelTimers{10, true, 0, false} << LevelTimers{5, true, -5, false} << false
                                     << "5";
    QTest::newRow("HiTime2 shown") << LevelTimers{20, false, 35, true} << LevelTimers{15, false, 30, true} << false
                                   << "30";
    QTest::newRow("HiTime1 low clamps both")
        << LevelTimers{5, false, 40, true} << LevelTimers{0, false, 0, true} << true << "0";
    QTest::newRow("both enabled show HiTime2")
        << LevelTimers{20, true, 35, true} << LevelTimers{15, true, 30, true} << false << "30";
    QTest::newRow("neither enabled") << LevelTimers{20, false, 35, false} << LevelTimers{15, false, 30, false} << false
                                     << "";
}

void TestLevelSpeed::timerUp()
{
    QFETCH(LevelTimers, before);
    QFETCH(LevelTimers, after);
    QFETCH(bool, flatten);
    QFETCH(QString, shown);
    const SpeedResult result = TimerUp(before);
    QCOMPARE(result.timers, after);
    QCOMPARE(result.flatten, flatten);
    // The interval is compared as text, so the empty string from the "neither enabled" row stays
    // distinct from "0".
    QCOMPARE(result.shownInterval, shown);
}

// Rows for a slower press. Both intervals rise by 5, but when HiTime1 would pass 50 (48 gives 53),
// both are set to 50. HiTime2 alone may pass 50 (50 gives 55) and climbs back from below 0 (-5
// gives 0). The shown text follows the same enabled-flag rule as timerUp.
void TestLevelSpeed::timerDown_data()
{
    QTest::addColumn<LevelTimers>("before");
    QTest::addColumn<LevelTimers>("after");
    QTest::addColumn<QString>("shown");

    QTest::newRow("0 to 5") << LevelTimers{0, true, 0, false} << LevelTimers{5, true, 5, false} << "5";
    QTest::newRow("45 to 50") << LevelTimers{45, true, 30, false} << LevelTimers{50, true, 35, false} << "50";
    QTest::newRow("50 stays 50") << LevelTimers{50, false, 50, true} << LevelTimers{50, false, 50, true} << "50";
    QTest::newRow("48 clamps both") << LevelTimers{48, true, 20, false} << LevelTimers{50, true, 50, false} << "50";
    QTest::newRow("HiTime2 past 50") << LevelTimers{40, false, 50, true} << LevelTimers{45, false, 55, true} << "55";
    QTest::newRow("HiTime2 from below 0") << LevelTimers{5, true, -5, false} << LevelTimers{10, true, 0, false} << "10";
    QTest::newRow("neither enabled") << LevelTimers{20, false, 35, false} << LevelTimers{25, false, 40, false} << "";
}

void TestLevelSpeed::timerDown()
{
    QFETCH(LevelTimers, before);
    QFETCH(LevelTimers, after);
    QFETCH(QString, shown);
    const SpeedResult result = TimerDown(before);
    QCOMPARE(result.timers, after);
    // A slower press never flattens the trace, whatever the row.
    QVERIFY(!result.flatten);
    QCOMPARE(result.shownInterval, shown);
}

// From 15/20 the presses give 10/15, then 5/10, then HiTime1 would reach 0 so both become 0, and a
// fourth press leaves 0/0. Twelve slower presses then climb in step to 50/50 after ten and stay
// there, so both clamps hold under repeated presses.
void TestLevelSpeed::repeatedPressesClampAndStay()
{
    LevelTimers timers{15, true, 20, false};
    for (int press = 0; press < 4; ++press)
        timers = TimerUp(timers).timers;
    QCOMPARE(timers, (LevelTimers{0, true, 0, false}));
    for (int press = 0; press < 12; ++press)
        timers = TimerDown(timers).timers;
    QCOMPARE(timers, (LevelTimers{50, true, 50, false}));
}

// Rows for start-up from a stored display string and stored interval, starting from 20/25 with
// both enabled. Exactly "True" or "Error" picks random mode (HiTime1 on, HiTime2 off); "False" or
// "true" picks the other mode. The stored interval then replaces HiTime1 or HiTime2 respectively.
// Accepted values here are 0, 5, 35 and 50. The values 7, 55 and -5 leave the timer at 20 or 25
// but still become lbltme, and an ollCust of "Error" gives 15.
void TestLevelSpeed::startup_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("ollCust");
    QTest::addColumn<bool>("randomMode");
    QTest::addColumn<LevelTimers>("timers");
    QTest::addColumn<bool>("flatten");
    QTest::addColumn<QString>("lbltme");

    // Before start-up both timers run at 20 and 25 ms.
    QTest::newRow("True, 35") << "True"
                              << "35" << true << LevelTimers{35, true, 25, false} << false << "35";
    QTest::newRow("Error, 35") << "Error"
                               << "35" << true << LevelTimers{35, true, 25, false} << false << "35";
    QTest::newRow("False, 35") << "False"
                               << "35" << false << LevelTimers{20, false, 35, true} << false << "35";
    QTest::newRow("letter case counts") << "true"
                                        << "35" << false << LevelTimers{20, false, 35, true} << false << "35";
    QTest::newRow("True, 0") << "True"
                             << "0" << true << LevelTimers{0, true, 25, false} << true << "0";
    QTest::newRow("False, 0") << "False"
                              << "0" << false << LevelTimers{20, false, 0, true} << true << "0";
    QTest::newRow("True, 7") << "True"
                             << "7" << true << LevelTimers{20, true, 25, false} << false << "7";
    QTest::newRow("False, 7") << "False"
                              << "7" << false << LevelTimers{20, false, 25, true} << false << "7";
    QTest::newRow("True, nothing stored") << "True"
                                          << "Error" << true << LevelTimers{15, true, 25, false} << false << "15";
    QTest::newRow("False, nothing stored") << "False"
                                           << "Error" << false << LevelTimers{20, false, 15, true} << false << "15";
    QTest::newRow("True, 50") << "True"
                              << "50" << true << LevelTimers{50, true, 25, false} << false << "50";
    QTest::newRow("True, 5") << "True"
                             << "5" << true << LevelTimers{5, true, 25, false} << false << "5";
    QTest::newRow("True, 55") << "True"
                              << "55" << true << LevelTimers{20, true, 25, false} << false << "55";
    QTest::newRow("True, -5") << "True"
                              << "-5" << true << LevelTimers{20, true, 25, false} << false << "-5";
}

void TestLevelSpeed::startup()
{
    QFETCH(QString, display);
    QFETCH(QString, ollCust);
    QFETCH(bool, randomMode);
    QFETCH(LevelTimers, timers);
    QFETCH(bool, flatten);
    QFETCH(QString, lbltme);

    // The incoming timers have both enabled flags set, while every expected pair has exactly one
    // set, so start-up chooses which timer runs. flatten is expected only for a stored "0", and
    // txtOllis always echoes the stored string unchanged.
    const LevelStartup startup = LevelDisplayStartup(display, ollCust, LevelTimers{20, true, 25, true});
    QCOMPARE(startup.randomMode, randomMode);
    QCOMPARE(startup.timers, timers);
    QCOMPARE(startup.flatten, flatten);
    QCOMPARE(startup.lbltme, lbltme);
    QCOMPARE(startup.txtOllis, ollCust);
}

// QTEST_APPLESS_MAIN creates no QApplication, since these tests need no widgets or event loop.
QTEST_APPLESS_MAIN(TestLevelSpeed)
#include "tst_levelspeed.moc"
