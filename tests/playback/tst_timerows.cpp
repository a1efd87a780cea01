// The time rows of the Player (total and elapsed time) and of the compact window (elapsed time), through the real
// widgets: minutes and seconds (and the hours of a song of an hour or more), drawn whole in the room between their
// black panels and covered by nothing, in every transport state, at the screen's density, in each face the install
// script installs. The locale is pinned to en_US by the test's environment.

#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "playback/NowPlaying.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "shade/Shade.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;

namespace
{

// The Player shown, its engine playing on the fake sound.
struct Harness : TestProgram {
    Harness() : TestProgram({0.5f}, std::nullopt, Sound::Fake)
    {
        player().applyLayout(IsDefaultDensity());
        player().show();
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
    }

    void load(const QString &path)
    {
        chooser->answers.enqueue(path);
        QTest::mousePress(player().loadKey, Qt::LeftButton);
        QTest::mouseRelease(player().loadKey, Qt::LeftButton);
    }
};

struct TimeRowWidgets {
    QLabel *label;
    const QWidget *leftPanel;
    const QWidget *rightPanel;
};

QList<TimeRowWidgets> timeRows(Harness &h)
{
    Player &p = h.player();
    Shade &s = h.program->shade();
    return {{p.totalTime, p.timeCaptionPanel, p.timeEndPanel},
            {p.elapsedTime, p.timeCaptionPanel, p.timeEndPanel},
            {s.Label3, s.Picture1, s.Picture2}};
}

// The bounding box of the pixels an image draws, or an empty one.
QRect inkIn(const QImage &picture)
{
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// What the label draws, on a clear picture of its own size.
QRect inkOfLabel(QLabel *label)
{
    QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return inkIn(picture);
}

// The same text in the same face, drawn with room to spare all round: the fewest columns and rows it covers at
// any quarter of a pixel across, since a label centres its text at a fraction of a pixel.
QSize inkOfText(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    QSize least;
    for (const qreal fraction : {0.0, 0.25, 0.5, 0.75}) {
        QImage picture(metrics.horizontalAdvance(label->text()) * 2 + 40, metrics.height() * 2 + 40,
                       QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(label->font());
        painter.setPen(Qt::red);
        painter.drawText(QPointF(20 + fraction, 20 + metrics.ascent()), label->text());
        painter.end();
        const QSize ink = inkIn(picture).size();
        least = least.isValid() ? least.boundedTo(ink) : ink;
    }
    return least;
}

// One row: its text is minutes and seconds, with the hours before them in a long song's form; it lies in the room
// between its panels, clear of both; the text is drawn whole with a clear pixel on each side; and nothing of the window
// lies over any part of it.
void expectRow(const TimeRowWidgets &row)
{
    QLabel *label = row.label;
    const QString name = label->window()->objectName() + QLatin1Char('.') + label->objectName();
    static const QRegularExpression minutesSeconds(QStringLiteral("^([0-9]:)?[0-5][0-9]:[0-5][0-9]$"));
    QVERIFY2(minutesSeconds.match(label->text()).hasMatch(), qPrintable(name + QStringLiteral(": ") + label->text()));
    QVERIFY2(label->isVisibleTo(label->window()), qPrintable(name));

    const QRect place = label->geometry();
    QVERIFY2(!place.intersects(row.leftPanel->geometry()), qPrintable(name));
    QVERIFY2(!place.intersects(row.rightPanel->geometry()), qPrintable(name));
    QCOMPARE(place.left(), row.leftPanel->geometry().right() + 1);
    QCOMPARE(place.right() + 1, row.rightPanel->x());
    QVERIFY2(label->window()->rect().contains(place), qPrintable(name));

    const QRect ink = inkOfLabel(label);
    QVERIFY2(!ink.isEmpty(), qPrintable(name));
    QVERIFY2(ink.left() > 0 && ink.right() < label->width() - 1, qPrintable(name));
    QVERIFY2(ink.top() >= 0 && ink.bottom() < label->height(), qPrintable(name));
    // Drawn at a fraction of a pixel, the text may spread over one more column, never over fewer.
    const QSize whole = inkOfText(label);
    QVERIFY2(ink.width() >= whole.width() && ink.height() >= whole.height(),
             qPrintable(QStringLiteral("%1 \"%2\" at %3 pt: drawn %4 x %5 of %6 x %7 in %8 x %9")
                            .arg(name, label->text())
                            .arg(label->font().pointSizeF())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(whole.width())
                            .arg(whole.height())
                            .arg(label->width())
                            .arg(label->height())));

    QWidget *window = label->window();
    for (const QPoint corner : {ink.topLeft(), ink.topRight(), ink.bottomLeft(), ink.bottomRight(), ink.center()}) {
        QCOMPARE(window->childAt(label->mapTo(window, corner)), label);
    }
}

void expectRows(Harness &h)
{
    for (const TimeRowWidgets &row : timeRows(h)) {
        expectRow(row);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// Checks every row, and ends the test function at the first failure.
#define EXPECT_ROWS(h)                                                                                                 \
    do {                                                                                                               \
        expectRows(h);                                                                                                 \
        if (QTest::currentTestFailed()) {                                                                              \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

void click(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

class TestTimeRows : public QObject
{
    Q_OBJECT

private slots:
    void everyTransportState();
    void eachInstalledFace_data();
    void eachInstalledFace();
    void longSong();
};

void TestTimeRows::everyTransportState()
{
    Harness h;
    Player &p = h.player();
    Shade &s = h.program->shade();
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));

    // Before the first song.
    QCOMPARE(p.totalTime->text(), QStringLiteral("00:00"));
    QCOMPARE(p.elapsedTime->text(), QStringLiteral("00:00"));
    QCOMPARE(s.Label3->text(), QStringLiteral("00:00"));
    EXPECT_ROWS(h);

    // Playing: a one-minute song.
    h.load(h.writePlaylist({fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3"))}));
    QVERIFY(h.playOn(1500ms));
    // The next refresh shows the time in both windows.
    QVERIFY(h.refreshNowPlaying());
    QVERIFY(p.elapsedTime->text() != QStringLiteral("00:00"));
    QVERIFY2(p.elapsedTime->text().startsWith(QStringLiteral("00:0")), qPrintable(p.elapsedTime->text()));
    QCOMPARE(p.totalTime->text(), QStringLiteral("01:00"));
    QCOMPARE(s.Label3->text(), p.elapsedTime->text());
    EXPECT_ROWS(h);

    // Paused: the refresh goes on, and the times stay.
    click(p.pauseKey);
    QVERIFY(p.resumeKey->isShown());
    const QString heldAt = p.elapsedTime->text();
    QVERIFY(h.stepClock(1100ms));
    QTest::qWait(1100);
    QCOMPARE(p.elapsedTime->text(), heldAt);
    EXPECT_ROWS(h);

    // Stopped: the rows keep their last texts.
    click(p.stopKey);
    QVERIFY(p.playKey->isShown());
    QVERIFY(h.stepClock(600ms));
    QTest::qWait(600);
    QCOMPARE(p.elapsedTime->text(), heldAt);
    EXPECT_ROWS(h);
}

void TestTimeRows::eachInstalledFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("spacing"); // per cent of the face's own letter spacing
    QTest::addColumn<int>("smaller");    // 1: the row's size must give way, 0: it must not, -1: either
    // The first face, and the one that stands in where it is missing, whose wider figures may need a smaller size.
    QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans") << 100.0 << 0;
    QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans") << 100.0 << -1;
    // A face far wider than the room.
    QTest::newRow("DejaVu Sans spaced wide") << QStringLiteral("DejaVu Sans") << 130.0 << 1;
}

void TestTimeRows::eachInstalledFace()
{
    QFETCH(QString, family);
    QFETCH(double, spacing);
    QFETCH(int, smaller);
    Harness h;
    Player &p = h.player();
    Shade &s = h.program->shade();
    const double designedPoints = p.totalTime->font().pointSizeF();
    for (const TimeRowWidgets &row : timeRows(h)) {
        QFont font = row.label->font();
        font.setFamilies({family});
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
        SetTimeRowFont(row.label, font);
        QCOMPARE(QFontInfo(font).family(), family);
    }
    p.fitTimeRows();
    FitTimeRow(s.Label3, s.Picture1, s.Picture2);
    if (smaller >= 0) {
        QCOMPARE(p.totalTime->font().pointSizeF() < designedPoints, smaller == 1);
    }

    for (const QTime time : {QTime(0, 0), QTime(0, 59, 59), QTime(0, 48, 48), QTime(0, 11, 11), QTime(23, 44, 40)}) {
        for (const TimeRowWidgets &row : timeRows(h)) {
            row.label->setText(TimeRowText(time));
        }
        expectRows(h);
        if (QTest::currentTestFailed()) {
            qInfo() << "at" << time;
            return;
        }
    }
}

// A 62-minute song: every row shows its hours, whole, between its panels; the seek track keeps its designed width
// and, after a seek to 30:00, the thumb lies within it, about half way, and a click on it seeks to where it shows.
// The next, shorter song gives the rows back their minutes and their designed size.
void TestTimeRows::longSong()
{
    Harness h;
    Player &p = h.player();
    Shade &s = h.program->shade();
    const double designedPoints = p.totalTime->font().pointSizeF();
    const QString longSong = fixtures::path(QStringLiteral("tone440_mono_8000_cbr32_62min.mp3"));
    const QString shortSong = fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3"));
    h.load(h.writePlaylist({longSong, shortSong}));
    QTRY_COMPARE_WITH_TIMEOUT(p.totalTime->text(), QStringLiteral("1:02:00"), Harness::EngineDeadlineMs);
    QVERIFY(p.rowsShowHours());
    QCOMPARE(p.transport().engine().SongLength(), 3'720'000);
    QCOMPARE(p.seekTrack->width(), twips::toPixels(DesignedTrackWidth));

    p.transport().seek(2'000'000); // 30:00 in the engine's units of 0.9 ms
    QTRY_VERIFY_WITH_TIMEOUT(p.elapsedTime->text().startsWith(QStringLiteral("0:30:0")), Harness::EngineDeadlineMs);
    QVERIFY(h.refreshNowPlaying());
    QCOMPARE(s.Label3->text(), p.elapsedTime->text());
    EXPECT_ROWS(h);
    QVERIFY(p.totalTime->font().pointSizeF() <= designedPoints);
    QCOMPARE(p.elapsedTime->font(), p.totalTime->font());

    const QRect track = p.seekTrack->geometry();
    const QRect thumb = p.seekThumb->geometry().translated(track.topLeft());
    QVERIFY2(track.contains(thumb),
             qPrintable(QStringLiteral("thumb at %1 on a track to %2").arg(thumb.right()).arg(track.right())));
    QVERIFY(p.rect().contains(track));
    const int travel = track.width() - p.seekThumb->width();
    QVERIFY2(qAbs(p.seekThumb->x() - travel * 30 / 62) <= track.width() / 30,
             qPrintable(QString::number(p.seekThumb->x())));

    // A press holds the thumb where it is shown; the release seeks there.
    const qint32 shownAt = qint32(p.seekThumb->leftTwips() / (DesignedTrackWidth - 440) * 3'720'000);
    click(p.seekThumb);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(p.transport().engine().SongPosition() - shownAt) < 1500, Harness::EngineDeadlineMs);
    QVERIFY2(qAbs(shownAt - 1'800'000) < 3000, qPrintable(QString::number(shownAt)));

    click(p.nextKey);
    QTRY_COMPARE_WITH_TIMEOUT(p.totalTime->text(), QStringLiteral("01:00"), Harness::EngineDeadlineMs);
    QVERIFY(!p.rowsShowHours());
    QCOMPARE(p.totalTime->font().pointSizeF(), designedPoints);
    QVERIFY(h.refreshNowPlaying());
    QCOMPARE(s.Label3->text(), p.elapsedTime->text());
    EXPECT_ROWS(h);
    click(p.stopKey);
}

QTEST_MAIN(TestTimeRows)
#include "tst_timerows.moc"
