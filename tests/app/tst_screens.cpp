// The program started end to end on screens that are not the plain 96 dpi one: a screen scaled to 200 %, which
// keeps the designed layout at twice the size, and a screen of 120 logical dpi with scaling off, which takes
// the alternative layouts at 12 twips a pixel. The test script runs this test once for each screen
// (VELLORO_SCREEN names which) on the test desktop.

#include "AppHarness.h"

#include "base/Density.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "playback/SeekThumb.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "shade/Shade.h"
#include "support/DesktopRig.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace
{

bool scaledScreen()
{
    return qEnvironmentVariable("VELLORO_SCREEN") == QLatin1String("scaled");
}

// Texts that lie outside their own box: its width and height must take the whole text.
QStringList clippedTexts(const QWidget *window)
{
    QStringList clipped;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty()) {
            continue;
        }
        const QSize need = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        if (need.width() > label->contentsRect().width() || need.height() > label->contentsRect().height() + 1) {
            clipped << label->objectName() + QLatin1Char(' ') + label->text();
        }
    }
    for (const QRadioButton *option : window->findChildren<QRadioButton *>()) {
        const int indicator = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option);
        if (option->isVisibleTo(window) &&
            indicator + option->fontMetrics().horizontalAdvance(option->text()) + 4 > option->width()) {
            clipped << option->objectName() + QLatin1Char(' ') + option->text();
        }
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isVisibleTo(window) &&
            button->fontMetrics().horizontalAdvance(button->text()) + 2 > button->width()) {
            clipped << button->objectName() + QLatin1Char(' ') + button->text();
        }
    }
    return clipped;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsWithTheLayoutOfTheScreen();
    void everyTextShowsWhole();
};

void TestScreens::initTestCase()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    qInfo("screen: %g logical dpi, device pixel ratio %g", screen->logicalDotsPerInchX(), screen->devicePixelRatio());
    // The screen is the one the test is meant for.
    if (scaledScreen()) {
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QCOMPARE(qRound(screen->logicalDotsPerInchX()), 96);
    } else {
        QCOMPARE(qEnvironmentVariable("VELLORO_SCREEN"), QStringLiteral("120dpi"));
        QCOMPARE(screen->devicePixelRatio(), 1.0);
        QCOMPARE(qRound(screen->logicalDotsPerInchX()), 120);
    }
}

void TestScreens::startsWithTheLayoutOfTheScreen()
{
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    DirectoryPanel *panel = h.program->directoryPanel();
    panel->openPanel();
    const qreal ratio = player.devicePixelRatio();

    if (scaledScreen()) {
        // The designed layout, drawn at twice the size: 4050 x 1935 twips are 270 x 129 pixels at 96 dpi.
        QVERIFY(IsDefaultDensity());
        QCOMPARE(player.size(), QSize(270, 129));
        QCOMPARE(player.grab().size(), QSize(540, 258));
        QCOMPARE(list.size(), QSize(312, 240));
        QCOMPARE(player.seekTrack->geometry(), QRect(17, 111, 183, 9));
        QCOMPARE(player.titleStrip->geometry(), QRect(110, 19, 141, 13));
        QCOMPARE(player.playKey->geometry(), QRect(15, 87, 18, 17));
        QCOMPARE(list.List2->geometry(), QRect(13, 12, 287, 200));
        QCOMPARE(panel->geometry(), QRect(8, 8, 297, 225));
    } else {
        // The alternative layouts at 12 twips a pixel: each window at its designed size in pixels.
        QVERIFY(!IsDefaultDensity());
        QCOMPARE(ratio, 1.0);
        QCOMPARE(player.size(), QSize(270, 129)); // 3240 x 1548 twips
        QCOMPARE(list.size(), QSize(312, 240));   // 3744 x 2880 twips
        QCOMPARE(player.seekTrack->geometry(), QRect(18, 111, 229, 9));
        QCOMPARE(player.titleStrip->geometry(), QRect(110, 19, 141, 17));
        QCOMPARE(player.playKey->geometry(), QRect(15, 87, 18, 17));
        QCOMPARE(player.seekThumb->size(), QSize(29, 9));
        QCOMPARE(player.closeKey->geometry(), QRect(257, 6, 8, 8));
        QCOMPARE(list.List2->geometry(), QRect(12, 14, 288, 200));
        QCOMPARE(panel->geometry(), QRect(0, 0, 311, 241));
        // The time labels, whose hour Picture2 hides, in the 11 pixels of their designed face.
        QCOMPARE(QFontInfo(player.totalTime->font()).pixelSize(), 11);
        // The compact window is drawn for 96 dpi only.
        QTest::mouseClick(player.compactKey, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(player.isVisible());
        QVERIFY(!h.program->hasShade() || !h.program->shade().isVisible());
    }
    if (scaledScreen()) {
        // The skin's pictures at twice their size come from its drawing, read by the module that holds the SVG
        // library.
        QVERIFY(Skin::drawingsRead() > 0);
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("libvelloro_skindrawing.so"));
    }
    desktop::screenshot(QStringLiteral("screen-") + qEnvironmentVariable("VELLORO_SCREEN"));
}

void TestScreens::everyTextShowsWhole()
{
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    Player &player = h.player();
    player.sampleRate->setText(QStringLiteral("44100"));
    player.bitRate->setText(QStringLiteral("320"));
    player.levelReadout->setText(QStringLiteral("100"));
    frmPlaylist &list = h.program->playlistWindow();
    h.program->directoryPanel()->openPanel();
    Preferences &preferences = h.program->preferences();
    preferences.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preferences));
    desktop::screenshot(QStringLiteral("preferences-") + qEnvironmentVariable("VELLORO_SCREEN"));
    for (const QWidget *window :
         {static_cast<QWidget *>(&player), static_cast<QWidget *>(&list), static_cast<QWidget *>(&preferences)}) {
        const QStringList clipped = clippedTexts(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
    }
}

VELLORO_DESKTOP_MAIN(TestScreens)
#include "tst_screens.moc"
