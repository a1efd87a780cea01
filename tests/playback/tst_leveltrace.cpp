/*
 * Pins the arithmetic of the level display's trace with no application object. RandomTraceTick and
 * EnvelopeTraceTick each take one reading and a TraceState, and update the stored heights, lift
 * and display phase in that state. Each returns 30 Y values around a centre line at 200, with a
 * moved flag. Random ticks take one draw per point from a ScriptedRandom, so each row's draw fixes
 * every height, and the expected Y values come from the LiftRows table and the sign rule. Envelope
 * ticks need no draws and mirror 15 heights about the middle. The last three tests pin where the
 * 29 segments start in two layouts and how segment positions map to line numbers.
 */
#include "support/ProgramDoubles.h"
#include "playback/LevelTrace.h"

#include <QTest>
#include <cmath>

namespace
{

// The lift multipliers of the four random-mode phases, point 0 first, as the display's design lists them.
const QStringList LiftRows{
    QStringLiteral("+3, +3, +2, +2, +2, +1, +1, 0, 0, -1, -1, -2, -2, -2, -3, -3, -3, -2, -2, -2, -1, -1, 0, 0, "
                   "+1, +1, +2, +2, +2, +2"),
    QStringLiteral("0, +1, +1, +2, +2, +2, +3, +3, +3, +2, +2, +2, +1, +1, 0, 0, -1, -1, -2, -2, -2, -3, -3, -3, "
                   "-2, -2, -2, -1, -1, 0"),
    QStringLiteral("-3, -3, -2, -2, -2, -1, -1, 0, 0, +1, +1, +2, +2, +2, +3, +3, +3, +2, +2, +2, +1, +1, 0, 0, "
                   "-1, -1, -2, -2, -2, -3"),
    QStringLiteral("0, -1, -1, -2, -2, -2, -3, -3, -3, -2, -2, -2, -1, -1, 0, 0, +1, +1, +2, +2, +2, +3, +3, +3, "
                   "+2, +2, +2, +1, +1, 0"),
};

// Parses one LiftRows row into integers; trimmed strips the space after each comma before toInt
// reads values such as "+3" or "-2".
QList<int> Multipliers(int phase)
{
    QList<int> values;
    for (const QString &item : LiftRows[phase].split(QLatin1Char(',')))
        values << item.trimmed().toInt();
    return values;
}

// Sign of point k's random height: even points go down (Y grows) in phases 0 and 1, up in phases 2 and 3.
int RandomSign(int phase, int k)
{
    const int even = phase <= 1 ? 1 : -1;
    return k % 2 == 0 ? even : -even;
}

// The envelope height at point k from the 15 heights of points 0 ... 14, mirrored about the middle.
int Mirrored(const QList<int> &half, int k)
{
    // Point 15 reads half[14] and point 29 reads half[0], so points 14 and 15 share a height.
    return half[std::min(k, 29 - k)];
}

// Runs the readings through a fresh TraceState, so a row can start from what earlier envelope
// ticks left behind, such as heights that a later out-of-range reading keeps.
TraceState AfterEnvelopeTicks(const QList<float> &readings)
{
    TraceState state;
    for (float reading : readings)
        EnvelopeTraceTick(state, reading);
    return state;
}

} // namespace

class TestLevelTrace : public QObject
{
    Q_OBJECT

private slots:
    void randomHeightsAndLift_data();
    void randomHeightsAndLift();
    void liftSteps_data();
    void liftSteps();
    void randomPhaseTables_data();
    void randomPhaseTables();
    void randomDrawsOncePerPointInOrder();
    void randomPhaseCycles();
    void envelopeHeights_data();
    void envelopeHeights();
    void envelopeAt45ZigZagsInTheMiddle();
    void envelopeAtZeroKeepsTheTrace();
    void envelopePhaseLeftByRandomMode_data();
    void envelopePhaseLeftByRandomMode();
    void envelopeOutsideRangeRedrawsRandomHeights();
    void segmentPlaces();
    void alternativeSegmentPlaces();
    void lineOrder();
};

// Height is Int((bound + 1) * draw). The bound is the reading itself, doubled for 45 or 50, and
// 2.5 times the reading for 55 or 60. For example, 55 at draw 0.999 gives 137.5 + 1 = 138.5, times
// 0.999 is 138.36, so 138. Readings from 50.5 to 70 keep the lift of the tick before, so "60 after
// 96" carries a lift of 40.
void TestLevelTrace::randomHeightsAndLift_data()
{
    QTest::addColumn<QList<float>>("earlier");
    QTest::addColumn<float>("reading");
    QTest::addColumn<float>("draw");
    QTest::addColumn<float>("lift");
    QTest::addColumn<int>("height");

    // Bound 0, lift 0: every point on the centre line.
    QTest::newRow("0") << QList<float>{} << 0.0f << 0.999f << 0.0f << 0;
    QTest::newRow("25 own bound") << QList<float>{} << 25.0f << 0.999f << 0.0f << 25;
    QTest::newRow("30 not doubled") << QList<float>{} << 30.0f << 0.999f << 0.0f << 30;
    QTest::newRow("45 doubled, half draw") << QList<float>{} << 45.0f << 0.5f << 0.0f << 45;
    QTest::newRow("45 doubled, top draw") << QList<float>{} << 45.0f << 0.999f << 0.0f << 90;
    QTest::newRow("45 lowest draw") << QList<float>{} << 45.0f << 0.0f << 0.0f << 0;
    // 50 doubles to 100, which is past the 2.5 band: the second test sees the doubled value.
    QTest::newRow("50 doubled only") << QList<float>{} << 50.0f << 0.999f << 0.0f << 100;
    QTest::newRow("55 times 2.5") << QList<float>{} << 55.0f << 0.999f << 0.0f << 138;
    QTest::newRow("60 after 96, half") << QList<float>{96.0f} << 60.0f << 0.5f << 40.0f << 75;
    QTest::newRow("60 after 96, top") << QList<float>{96.0f} << 60.0f << 0.999f << 40.0f << 150;
    QTest::newRow("61 after 96") << QList<float>{96.0f} << 61.0f << 0.999f << 40.0f << 61;
    QTest::newRow("61 after 45") << QList<float>{45.0f} << 61.0f << 0.5f << 0.0f << 31;
    QTest::newRow("72") << QList<float>{} << 72.0f << 0.5f << 10.0f << 36;
    QTest::newRow("96") << QList<float>{} << 96.0f << 0.5f << 40.0f << 48;
    QTest::newRow("150 after 96") << QList<float>{96.0f} << 150.0f << 0.5f << 40.0f << 75;
    QTest::newRow("150 after 72") << QList<float>{72.0f} << 150.0f << 0.999f << 10.0f << 150;
}

void TestLevelTrace::randomHeightsAndLift()
{
    QFETCH(QList<float>, earlier);
    QFETCH(float, reading);
    QFETCH(float, draw);
    QFETCH(float, lift);
    QFETCH(int, height);

    TraceState state;
    // The single draw repeats for every point, so all 30 heights come out equal.
    ScriptedRandom random({draw});
    for (float value : earlier)
        RandomTraceTick(state, value, random);
    // The earlier ticks advance the phase, so it is reset here to select row 0 of LiftRows and
    // phase 0's signs.
    state.DisplayPhase = 0;
    const TracePoints points = RandomTraceTick(state, reading, random);

    QVERIFY(points.moved);
    QCOMPARE(state.LevelLift, lift);
    const QList<int> multiplier = Multipliers(0);
    for (int k = 0; k < 30; ++k) {
        QCOMPARE(state.PointHeight[k], float(height));
        // In row "96", point 0 is 200 + 48 + 3 * 40 = 368 and point 1 is 200 - 48 + 3 * 40 = 272.
        QCOMPARE(points.y[k], 200 + RandomSign(0, k) * height + multiplier[k] * int(lift));
    }
}

// Readings of 50 or less set the lift to 0. From 70.5 up, each band of 5 sets a larger lift: 10,
// 20, 25, 30, 35, then 40 for 95.5 to 100.
void TestLevelTrace::liftSteps_data()
{
    QTest::addColumn<float>("reading");
    QTest::addColumn<float>("lift");

    // The tick before read 88, which set the lift to 30; the bands that keep the lift show 30 again.
    QTest::newRow("-5") << -5.0f << 0.0f;
    QTest::newRow("50") << 50.0f << 0.0f;
    QTest::newRow("50.5 keeps") << 50.5f << 30.0f;
    QTest::newRow("70 keeps") << 70.0f << 30.0f;
    QTest::newRow("70.5") << 70.5f << 10.0f;
    QTest::newRow("75") << 75.0f << 10.0f;
    QTest::newRow("75.5") << 75.5f << 20.0f;
    QTest::newRow("80") << 80.0f << 20.0f;
    QTest::newRow("80.5") << 80.5f << 25.0f;
    QTest::newRow("85") << 85.0f << 25.0f;
    QTest::newRow("85.5") << 85.5f << 30.0f;
    QTest::newRow("90") << 90.0f << 30.0f;
    QTest::newRow("90.5") << 90.5f << 35.0f;
    QTest::newRow("95") << 95.0f << 35.0f;
    QTest::newRow("95.5") << 95.5f << 40.0f;
    QTest::newRow("100") << 100.0f << 40.0f;
    QTest::newRow("100.5 keeps") << 100.5f << 30.0f;
}

void TestLevelTrace::liftSteps()
{
    QFETCH(float, reading);
    QFETCH(float, lift);
    TraceState state;
    // A draw of 0 keeps every height at 0, so only the lift is under test.
    ScriptedRandom random({0.0f});
    RandomTraceTick(state, 88.0f, random);
    RandomTraceTick(state, reading, random);
    QCOMPARE(state.LevelLift, lift);
}

void TestLevelTrace::randomPhaseTables_data()
{
    QTest::addColumn<int>("phase");
    for (int phase = 0; phase < 4; ++phase)
        QTest::addRow("phase %d", phase) << phase;
}

void TestLevelTrace::randomPhaseTables()
{
    QFETCH(int, phase);
    const QList<int> multiplier = Multipliers(phase);
    QCOMPARE(multiplier.size(), 30);

    // Lowest draws leave only the lift: 96 lifts by 40.
    TraceState lifted;
    lifted.DisplayPhase = qint16(phase);
    ScriptedRandom lowest({0.0f});
    const TracePoints wave = RandomTraceTick(lifted, 96.0f, lowest);
    for (int k = 0; k < 30; ++k)
        QCOMPARE(wave.y[k], 200 + multiplier[k] * 40);
    // Each tick moves the phase one step on, wrapping from 3 back to 0.
    QCOMPARE(lifted.DisplayPhase, qint16((phase + 1) % 4));

    // Without lift (45) the heights alone show the phase's signs.
    TraceState plain;
    plain.DisplayPhase = qint16(phase);
    ScriptedRandom half({0.5f});
    // At 45 the bound doubles to 90 and Int(91 * 0.5) is 45, while the lift is set to 0, so each
    // point sits 45 from the centre line.
    const TracePoints zigzag = RandomTraceTick(plain, 45.0f, half);
    for (int k = 0; k < 30; ++k)
        QCOMPARE(zigzag.y[k], 200 + RandomSign(phase, k) * 45);
}

void TestLevelTrace::randomDrawsOncePerPointInOrder()
{
    // Draw k is k/32: point k's height is Int(101 * k / 32) at a reading of 100.
    QList<float> draws;
    for (int k = 0; k < 30; ++k)
        draws << float(k) / 32.0f;
    ScriptedRandom random(draws);
    TraceState state;
    RandomTraceTick(state, 100.0f, random);
    // Each tick takes exactly one draw per point, even at a reading of 0 where every height comes
    // out 0.
    QCOMPARE(random.draws, 30);
    // For point 10 the draw is 0.3125 and 101 * 0.3125 = 31.56, so the height is 31, the same as
    // 1010 / 32 in integer division.
    for (int k = 0; k < 30; ++k)
        QCOMPARE(state.PointHeight[k], float((101 * k) / 32));
    RandomTraceTick(state, 0.0f, random);
    QCOMPARE(random.draws, 60);
}

void TestLevelTrace::randomPhaseCycles()
{
    TraceState state;
    // A fresh state starts at phase 0, so the first tick leaves 1 and the sixth has wrapped round
    // to 2.
    ScriptedRandom random({0.3f});
    QList<qint16> phases;
    for (int tick = 0; tick < 6; ++tick) {
        RandomTraceTick(state, 40.0f, random);
        phases << state.DisplayPhase;
    }
    QCOMPARE(phases, (QList<qint16>{1, 2, 3, 0, 1, 2}));
}

// Point j has a fixed height of 150 - 10 * j and shows only once the reading reaches its level. A
// reading of 95 drops point 0, 80 drops points 0 to 3, 45 drops points 0 to 9, and 0.5 keeps only
// point 14. Readings outside 0 to 100 (-5, 101) keep the heights of the tick before, so a 0 before
// them leaves them all at 0.
void TestLevelTrace::envelopeHeights_data()
{
    QTest::addColumn<QList<float>>("earlier");
    QTest::addColumn<qint16>("phase");
    QTest::addColumn<float>("reading");
    // Heights of points 0 ... 14; points 15 ... 29 mirror them.
    QTest::addColumn<QList<int>>("half");

    const QList<int> full{150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const QList<int> at80{0, 0, 0, 0, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const QList<int> at45{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 40, 30, 20, 10};

    QTest::newRow("45, phase 0") << QList<float>{} << qint16(0) << 45.0f << at45;
    QTest::newRow("45, phase 1") << QList<float>{} << qint16(1) << 45.0f << at45;
    QTest::newRow("100") << QList<float>{} << qint16(0) << 100.0f << full;
    QTest::newRow("95 misses the top") << QList<float>{} << qint16(1) << 95.0f
                                       << QList<int>{0, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    QTest::newRow("80") << QList<float>{} << qint16(1) << 80.0f << at80;
    QTest::newRow("0.5 lowest only") << QList<float>{} << qint16(0) << 0.5f
                                     << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    QTest::newRow("-5 after 80") << QList<float>{80.0f} << qint16(0) << -5.0f << at80;
    QTest::newRow("101 after 45") << QList<float>{45.0f} << qint16(1) << 101.0f << at45;
    QTest::newRow("-5 after 80 and 0") << QList<float>{80.0f, 0.0f} << qint16(0) << -5.0f << QList<int>(15, 0);
    QTest::newRow("100 after 45") << QList<float>{45.0f} << qint16(1) << 100.0f << full;
}

void TestLevelTrace::envelopeHeights()
{
    QFETCH(QList<float>, earlier);
    QFETCH(qint16, phase);
    QFETCH(float, reading);
    QFETCH(QList<int>, half);

    // Earlier ticks set up the stored heights, and then the phase is overridden so the row's phase
    // decides the signs.
    TraceState state = AfterEnvelopeTicks(earlier);
    state.DisplayPhase = phase;
    const TracePoints points = EnvelopeTraceTick(state, reading);

    QVERIFY(points.moved);
    // Phase 0 puts even points below the centre line (larger Y), any other phase above it.
    const int evenSign = phase == 0 ? 1 : -1;
    for (int k = 0; k < 30; ++k) {
        const int sign = k % 2 == 0 ? evenSign : -evenSign;
        QCOMPARE(points.y[k], 200 + sign * Mirrored(half, k));
    }
    for (int j = 0; j < 15; ++j)
        QCOMPARE(state.PointHeight[j], float(half[j]));
    // Phase 0 moves to 1, and any other phase moves to 0.
    QCOMPARE(state.DisplayPhase, qint16(phase == 0 ? 1 : 0));
}

void TestLevelTrace::envelopeAt45ZigZagsInTheMiddle()
{
    TraceState state;
    // A fresh state is at phase 0. At 45 only points 10 to 14 and their mirrors 15 to 19 leave the
    // centre line: point 10 is even and goes below, 200 + 50 = 250, and point 19 is odd and goes
    // above, 200 - 50 = 150.
    const TracePoints points = EnvelopeTraceTick(state, 45.0f);
    const std::array<int, 10> middle{250, 160, 230, 180, 210, 190, 220, 170, 240, 150};
    for (int k = 0; k < 30; ++k)
        QCOMPARE(points.y[k], k >= 10 && k <= 19 ? middle[k - 10] : 200);
}

void TestLevelTrace::envelopeAtZeroKeepsTheTrace()
{
    TraceState state;
    EnvelopeTraceTick(state, 80.0f);
    QCOMPARE(state.DisplayPhase, qint16(1));
    // Random heights beyond entry 14 are not the envelope's and stay.
    state.PointHeight[20] = 33.0f;

    // A reading of 0 clears entries 0 to 14 and reports no movement, yet still flips the phase;
    // the next 0 flips it back.
    const TracePoints silent = EnvelopeTraceTick(state, 0.0f);
    QVERIFY(!silent.moved);
    QCOMPARE(state.DisplayPhase, qint16(0));
    for (int j = 0; j < 15; ++j)
        QCOMPARE(state.PointHeight[j], 0.0f);
    QCOMPARE(state.PointHeight[20], 33.0f);

    EnvelopeTraceTick(state, 0.0f);
    QCOMPARE(state.DisplayPhase, qint16(1));
}

void TestLevelTrace::envelopePhaseLeftByRandomMode_data()
{
    QTest::addColumn<qint16>("phase");
    QTest::newRow("2") << qint16(2);
    QTest::newRow("3") << qint16(3);
}

// Phases 2 and 3 are handled like phase 1: even points go up (200 - 150 at point 0), point 29
// mirrors point 0 below the line, and the phase returns to 0.
void TestLevelTrace::envelopePhaseLeftByRandomMode()
{
    QFETCH(qint16, phase);
    TraceState state;
    state.DisplayPhase = phase;
    const TracePoints points = EnvelopeTraceTick(state, 100.0f);
    QCOMPARE(points.y[0], 200 - 150);
    QCOMPARE(points.y[1], 200 + 140);
    QCOMPARE(points.y[29], 200 + 150);
    QCOMPARE(state.DisplayPhase, qint16(0));
}

// The random tick at 96 with draw 0.5 stores Int(97 * 0.5) = 48 in every height. A reading of 120,
// outside the envelope's range, redraws those heights with phase 0's signs and no lift, so the
// points alternate between 248 and 152.
void TestLevelTrace::envelopeOutsideRangeRedrawsRandomHeights()
{
    TraceState state;
    ScriptedRandom random({0.5f});
    RandomTraceTick(state, 96.0f, random);
    state.DisplayPhase = 0;
    const TracePoints points = EnvelopeTraceTick(state, 120.0f);
    QVERIFY(points.moved);
    for (int k = 0; k < 30; ++k)
        QCOMPARE(points.y[k], k % 2 == 0 ? 248 : 152);
}

// The left edges step by 50 and 40 in turn, so every two segments advance 90. The last segment
// starts at 1260 and TraceSegmentWidth ends it at 1300, so segments are 40 wide.
void TestLevelTrace::segmentPlaces()
{
    const QList<int> expected{0,   50,  90,  140, 180, 230, 270, 320, 360,  410,  450,  500,  540,  590, 630,
                              680, 720, 770, 810, 860, 900, 950, 990, 1040, 1080, 1130, 1170, 1220, 1260};
    for (int p = 1; p <= 29; ++p)
        QCOMPARE(SegmentLeft(p, true), expected[p - 1]);
    QCOMPARE(SegmentLeft(29, true) + TraceSegmentWidth, 1300);
}

// In this layout the steps repeat 40, 30, 40, 30, 40 every five segments, 180 in all, so segment 6
// starts at 180 and segment 11 at 360.
void TestLevelTrace::alternativeSegmentPlaces()
{
    const QList<int> expected{0,   40,  70,  110, 140, 180, 220, 250, 290, 320, 360, 400, 430, 470, 500,
                              540, 580, 610, 650, 680, 720, 760, 790, 830, 860, 900, 940, 970, 1010};
    for (int p = 1; p <= 29; ++p)
        QCOMPARE(SegmentLeft(p, false), expected[p - 1]);
}

void TestLevelTrace::lineOrder()
{
    const QList<int> expected{2,  3,  4,  5,  6,  7,  8,  9,  1,  10, 11, 12, 13, 14, 15,
                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    for (int p = 1; p <= 29; ++p) {
        QCOMPARE(SegmentLineNumber(p), expected[p - 1]);
        QCOMPARE(SegmentPosition(expected[p - 1]), p);
    }
}

// No QApplication is created, since the trace functions under test need no widgets.
QTEST_APPLESS_MAIN(TestLevelTrace)
#include "tst_leveltrace.moc"
