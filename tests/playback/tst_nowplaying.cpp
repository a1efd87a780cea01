// The now-playing display's rules over plain values.

#include "playback/NowPlaying.h"
#include "playback/TimeRow.h"

#include <QTest>

#include <cmath>

class TestNowPlaying : public QObject
{
    Q_OBJECT

private slots:
    void marqueeRotates_data();
    void marqueeRotates();
    void longTitleIsCutAtTheFirstTick();
    void fileNameAfterLastSlash_data();
    void fileNameAfterLastSlash();
    void minutesSecondsFormat_data();
    void minutesSecondsFormat();
    void timeRowText_data();
    void timeRowText();
    void rowsShowHoursFromAnHour_data();
    void rowsShowHoursFromAnHour();
    void fittingPointSize_data();
    void fittingPointSize();
    void thumbDrag_data();
    void thumbDrag();
    void scales();
    void longSongKeepsToTheDesignedTrack_data();
    void longSongKeepsToTheDesignedTrack();
    void stepBackWraps_data();
    void stepBackWraps();
};

// A rotation moves the first character to the end, so "  ab" becomes " ab ". An empty or
// one-character text has nothing to move.
void TestNowPlaying::marqueeRotates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rotated");
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("one character stays") << "a"
                                         << "a";
    QTest::newRow("moves left and wraps") << "  ab"
                                          << " ab ";
}

void TestNowPlaying::marqueeRotates()
{
    QFETCH(QString, text);
    QTEST(RotateMarquee(text), "rotated");
}

// A 160-character title is cut on its first rotation: the first character is dropped, the next 140
// are kept and the dropped one is appended, giving 141.
void TestNowPlaying::longTitleIsCutAtTheFirstTick()
{
    const QString title = QString(100, 'x') + QString(60, 'y');
    const QString once = RotateMarquee(title);
    QCOMPARE(once.size(), 141);
    QCOMPARE(once, title.mid(1, 140) + QLatin1Char('x'));
    // From then on it keeps its 141 characters and goes round.
    QString text = once;
    for (int i = 0; i < 141; ++i) {
        text = RotateMarquee(text);
    }
    QCOMPARE(text, once);
}

// The name is whatever follows the last slash. A path without one is returned whole, a trailing
// slash leaves nothing, and a doubled slash earlier on does not matter.
void TestNowPlaying::fileNameAfterLastSlash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("full path") << "/music/My_Song.MP3"
                               << "My_Song.MP3";
    QTest::newRow("no slash") << "song.mp3"
                              << "song.mp3";
    QTest::newRow("trailing slash") << "/music/"
                                    << "";
    QTest::newRow("double slash join") << "/lists//rock/a.mp3"
                                       << "a.mp3";
}

void TestNowPlaying::fileNameAfterLastSlash()
{
    QFETCH(QString, path);
    QTEST(FileNameOf(path), "name");
}

// The minutes-and-seconds form, and the form with hours that a song of an hour or more shows.
void TestNowPlaying::minutesSecondsFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("minutesSeconds");
    QTest::addColumn<QString>("withHours");
    // Whatever the locale writes, minutes and seconds get two figures and the hour one, in 24-hour
    // form without a marker.
    QTest::newRow("12-hour with marker and zone") << "h:mm:ss AP t"
                                                  << "mm:ss"
                                                  << "H:mm:ss";
    QTest::newRow("24-hour") << "HH:mm:ss"
                             << "mm:ss"
                             << "H:mm:ss";
    QTest::newRow("dots") << "H.mm.ss"
                          << "mm.ss"
                          << "H.mm.ss";
    QTest::newRow("one-figure fields") << "h:m:s ap"
                                       << "mm:ss"
                                       << "H:mm:ss";
    // The separator is taken from the locale's format where plain fields are joined by it, as with
    // "-" or ".".
    QTest::newRow("quoted letters before the fields") << "'um' HH-mm-ss"
                                                      << "mm-ss"
                                                      << "H-mm-ss";
    // Where words stand between the fields, or the format is empty, ':' is used instead.
    QTest::newRow("words between the fields") << "H 'h' mm 'min' ss 's'"
                                              << "mm:ss"
                                              << "H:mm:ss";
    QTest::newRow("no seconds") << "HH:mm"
                                << "mm:ss"
                                << "H:mm:ss";
    // Without an hours field the minute separator is kept, but the hour is joined with ':', giving
    // H:mm.ss.
    QTest::newRow("no hours") << "mm.ss"
                              << "mm.ss"
                              << "H:mm.ss";
    QTest::newRow("empty") << ""
                           << "mm:ss"
                           << "H:mm:ss";
}

void TestNowPlaying::minutesSecondsFormat()
{
    QFETCH(QString, format);
    QTEST(MinutesSecondsFormat(format), "minutesSeconds");
    QTEST(HoursMinutesSecondsFormat(format), "withHours");
}

// The time rows show no AM/PM marker in any locale: minutes and seconds, and the hours of a song of an hour or more.
void TestNowPlaying::timeRowText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("hours");
    QTest::addColumn<QString>("text");
    // Without hours, 3 minutes 25 shows as 03:25; Finnish takes its '.' from the locale.
    QTest::newRow("zero, English") << "en_US" << QTime(0, 0) << false << "00:00";
    QTest::newRow("3:25, English") << "en_US" << QTime(0, 3, 25) << false << "03:25";
    QTest::newRow("Finnish") << "fi_FI" << QTime(0, 3, 25) << false << "03.25";
    QTest::newRow("C") << "C" << QTime(0, 3, 25) << false << "03:25";
    QTest::newRow("62 minutes, English") << "en_US" << QTime(1, 2, 5) << true << "1:02:05";
    // With hours, 13:59:07 is not turned into a 12-hour time. Half an hour in a song of an hour or
    // more still shows its 0 hour.
    QTest::newRow("past noon, English, no marker") << "en_US" << QTime(13, 59, 7) << true << "13:59:07";
    QTest::newRow("elapsed of a long song") << "en_US" << QTime(0, 30, 0) << true << "0:30:00";
    QTest::newRow("German") << "de_DE" << QTime(1, 5, 3) << true << "1:05:03";
    QTest::newRow("Finnish, with hours") << "fi_FI" << QTime(2, 3, 25) << true << "2.03.25";
}

void TestNowPlaying::timeRowText()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(bool, hours);
    QTEST(TimeRowText(time, hours, QLocale(locale)), "text");
}

void TestNowPlaying::rowsShowHoursFromAnHour_data()
{
    QTest::addColumn<QTime>("total");
    QTest::addColumn<bool>("hours");
    // Hours show from exactly one hour: 59:59.999 falls short, and the invalid QTime of no song
    // shows none.
    QTest::newRow("59:59") << QTime(0, 59, 59, 999) << false;
    QTest::newRow("1:00:00") << QTime(1, 0) << true;
    QTest::newRow("62 minutes") << QTime(1, 2, 5) << true;
    QTest::newRow("no song") << QTime() << false;
}

void TestNowPlaying::rowsShowHoursFromAnHour()
{
    QFETCH(QTime, total);
    QTEST(RowsShowHours(total), "hours");
}

void TestNowPlaying::fittingPointSize_data()
{
    QTest::addColumn<double>("designed");
    QTest::addColumn<int>("room");
    QTest::addColumn<double>("size");
    // The widest text is four pixels a point wide.
    QTest::newRow("fits as designed") << 8.25 << 36 << 8.25;
    QTest::newRow("fits exactly") << 9.0 << 36 << 9.0;
    // 10 points need 40 pixels. Stepping down by 0.25 gives 39, 38 and 37, and at 9.0 exactly 36,
    // which fits.
    QTest::newRow("shrinks by quarter points") << 10.0 << 36 << 9.0;
    // 8 pixels would need 2 points, which is below the smallest size of 5.0, so the size stops at
    // 5.0.
    QTest::newRow("stops at the smallest size") << 10.0 << 8 << 5.0;
    // A designed 4.0 is already below the smallest size and is returned as it is, though it does
    // not fit.
    QTest::newRow("designed below the smallest") << 4.0 << 8 << 4.0;
}

void TestNowPlaying::fittingPointSize()
{
    QFETCH(double, designed);
    QFETCH(int, room);
    QTEST(FittingPointSize(designed, 5.0, room, [](double points) { return int(std::ceil(points * 4)); }), "size");
}

void TestNowPlaying::thumbDrag_data()
{
    QTest::addColumn<double>("dragLeft");
    QTest::addColumn<double>("pointerX");
    QTest::addColumn<double>("grabX");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("left");
    // The fourth argument, 15.0, turns pixels into twips here. The pointer is 1200 pixels right of
    // the grab, which is 80 twips, so the left edge goes from 100 to 180.
    QTest::newRow("follows the pointer") << 100.0 << 1500.0 << 300.0 << 60000 << 180.0;
    // 10 + (0 − 3000) / 15 is −190, held at 0.
    QTest::newRow("stops at 0") << 10.0 << 0.0 << 3000.0 << 60000 << 0.0;
    // 20 500 ms / 180 is 113.9 twips; the clamp takes the whole-number quotient 113.
    QTest::newRow("stops at length / 180, whole") << 100.0 << 9000.0 << 0.0 << 20500 << 113.0;
    // 113 + 12 / 15 is 113.8. It is past the whole quotient but under 20 500 / 180 (113.9), so it
    // is kept rather than clamped to 113.
    QTest::newRow("just inside the end stays real") << 113.0 << 12.0 << 0.0 << 20500 << 113.8;
    // A 62-minute song travels the designed track: 2750 twips less the 440 beyond the thumb's travel.
    QTest::newRow("long song stops at the end of the track") << 2000.0 << 9000.0 << 0.0 << 3'720'000 << 2310.0;
    // 1000 + 1500 / 15 gives 1100, well inside the 2310 twips the thumb may travel.
    QTest::newRow("long song follows the pointer") << 1000.0 << 1500.0 << 0.0 << 3'720'000 << 1100.0;
}

void TestNowPlaying::thumbDrag()
{
    QFETCH(double, dragLeft);
    QFETCH(double, pointerX);
    QFETCH(double, grabX);
    QFETCH(int, length);
    QFETCH(double, left);
    QCOMPARE(DragThumbLeft(dragLeft, pointerX, grabX, 15.0, length), left);
}

void TestNowPlaying::scales()
{
    // 18 000 ms at 180 ms a twip puts the thumb at 100. A 20 500 ms song's track is its whole
    // quotient, 113, plus 440.
    QCOMPARE(ThumbLeftForPosition(18000, 60000), 100.0);
    QCOMPARE(TrackWidthForLength(20500), 113 + 440);
    // A thumb at E twips seeks to E x 200, rounded to a whole number.
    QCOMPARE(SeekArgumentForThumb(75.0, 60000), 15000);
    // 111.004 × 200 is 22 200.8, rounded to 22 201; 111.001 gives 22 200.2, rounded to 22 200.
    QCOMPARE(SeekArgumentForThumb(111.004, 60000), 22201);
    QCOMPARE(SeekArgumentForThumb(111.001, 60000), 22200);
    // The longest song at the designed scale fills the designed track exactly.
    QCOMPARE(TrackWidthForLength(415'800), DesignedTrackWidth);
    // 415 800 / 180 is 2310, and 2310 + 440 is the 2750-twip designed track.
    QCOMPARE(ThumbLeftForPosition(415'800, 415'800), 2310.0);
}

// Songs longer than the designed track holds: the track keeps its designed width, the thumb's right edge (435
// twips wide) stays inside it at every position, and a release seeks to the position the thumb shows.
void TestNowPlaying::longSongKeepsToTheDesignedTrack_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    // Every length here is past the 415 800 ms the designed scale holds, so the track stays at its
    // designed width.
    QTest::newRow("7 minutes, at the end") << 420'000 << 420'000;
    QTest::newRow("62 minutes, at 30:00") << 3'720'000 << 1'800'000;
    QTest::newRow("62 minutes, at the end") << 3'720'000 << 3'720'000;
    QTest::newRow("62 minutes, past the end") << 3'720'000 << 3'800'000;
    QTest::newRow("a day, at its middle") << 86'400'000 << 43'200'000;
}

void TestNowPlaying::longSongKeepsToTheDesignedTrack()
{
    QFETCH(int, length);
    QFETCH(int, position);
    QCOMPARE(TrackWidthForLength(length), DesignedTrackWidth);
    const double left = ThumbLeftForPosition(position, length);
    // The thumb's 435 twips must end inside the track, so its left edge goes no further than the
    // track width less 435.
    QVERIFY2(left >= 0 && left + 435 <= DesignedTrackWidth, qPrintable(QString::number(left)));
    // The engine seeks in units of 0.9 ms: within one unit of the position shown.
    const qint64 shown = qMin(position, length);
    QVERIFY(qAbs(SeekArgumentForThumb(left, length) * 0.9 - shown) <= 0.9);
}

void TestNowPlaying::stepBackWraps_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    // The index is the row to play next, so row 0 playing has index 1. Stepping back by two from 1
    // gives −1, and from 0 gives −2, and both land on the last row, 2, rather than wrapping by the
    // remainder.
    QTest::newRow("row 0 playing") << 1 << 2 << 3 << 2;
    QTest::newRow("last row playing") << 0 << 2 << 3 << 2;
    // 2 − 2 stays in range and is kept as 0.
    QTest::newRow("middle") << 2 << 2 << 3 << 0;
    // With 150 rows the step is one, and 0 − 1 goes to the last row, 149.
    QTest::newRow("shuffled over 100 steps by one") << 0 << 1 << 150 << 149;
}

void TestNowPlaying::stepBackWraps()
{
    QFETCH(int, index);
    QFETCH(int, by);
    QFETCH(int, count);
    QTEST(int(StepBack(index, by, count)), "result");
}

// These functions need no windows, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestNowPlaying)
#include "tst_nowplaying.moc"
