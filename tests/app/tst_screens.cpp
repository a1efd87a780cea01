// The program started end to end on screens that are not the plain 96 dpi one: a screen scaled to 200 %, which
// keeps the designed layout at twice the size, and screens of 120 and 144 logical dpi with scaling off, which take
// the alternative layouts at 12 and 10 twips a pixel. The test script runs this test once for each screen
// (VELLORO_SCREEN names which) on the test desktop, a 1280 x 800 one.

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

// The logical density the screen is meant to have, from VELLORO_SCREEN ("120dpi", "144dpi"); 96 when scaled.
int screenDpi()
{
    return scaledScreen() ? 96 : qEnvironmentVariable("VELLORO_SCREEN").chopped(3).toInt();
}

// The baseline of a label's line of text, in its window's coordinates, where QLabel and the cached labels draw
// it: the line's height placed in the label's contents as its alignment says.
int baselineOf(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect box = label->contentsRect();
    int top = box.top();
    if (label->alignment() & Qt::AlignVCenter) {
        top += (box.height() - metrics.height()) / 2;
    } else if (label->alignment() & Qt::AlignBottom) {
        top = box.bottom() + 1 - metrics.height();
    }
    return label->mapTo(label->window(), QPoint(0, top + metrics.ascent())).y();
}

// Where a window lies against the screen's free area: on it, or, when it is larger, from its top-left corner.
void expectOnScreen(const QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect placed = window->frameGeometry();
    const QString where = QStringLiteral("%1 at %2,%3 %4x%5 on %6,%7 %8x%9")
                              .arg(window->objectName())
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height())
                              .arg(area.x())
                              .arg(area.y())
                              .arg(area.width())
                              .arg(area.height());
    QVERIFY2(placed.top() >= area.top() && placed.left() >= area.left(), qPrintable(where));
    if (placed.height() <= area.height() && placed.width() <= area.width()) {
        QVERIFY2(area.contains(placed), qPrintable(where));
    }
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
    void alternativeLayoutLinesUp();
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
        QVERIFY(screenDpi() == 120 || screenDpi() == 144);
        QCOMPARE(screen->devicePixelRatio(), 1.0);
        QCOMPARE(qRound(screen->logicalDotsPerInchX()), screenDpi());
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
    } else if (screenDpi() == 144) {
        // The alternative layouts at 10 twips a pixel: 3240 x 1548 and 3744 x 2880 twips.
        QVERIFY(!IsDefaultDensity());
        QCOMPARE(player.size(), QSize(324, 155));
        QCOMPARE(list.size(), QSize(374, 288));
        QCOMPARE(player.seekTrack->geometry(), QRect(22, 133, 275, 11));
    } else {
        // The alternative layouts at 12 twips a pixel: each window at its designed size in pixels.
        QVERIFY(!IsDefaultDensity());
        QCOMPARE(ratio, 1.0);
        QCOMPARE(player.size(), QSize(270, 129)); // 3240 x 1548 twips
        QCOMPARE(list.size(), QSize(312, 240));   // 3744 x 2880 twips
        QCOMPARE(player.seekTrack->geometry(), QRect(18, 111, 229, 9));
        QCOMPARE(player.titleStrip->geometry(), QRect(110, 19, 141, 13));
        QCOMPARE(player.playKey->geometry(), QRect(15, 87, 18, 17));
        QCOMPARE(player.seekThumb->size(), QSize(29, 9));
        QCOMPARE(player.closeKey->geometry(), QRect(257, 6, 8, 8));
        QCOMPARE(list.List2->geometry(), QRect(12, 14, 288, 200));
        QCOMPARE(panel->geometry(), QRect(0, 0, 311, 241));
        // The time labels in the readout's one face: 6 points at 120 dpi are 10 pixels.
        QCOMPARE(QFontInfo(player.totalTime->font()).pixelSize(), 10);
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
    // Placed on the screen's free area; Preferences, taller than the scaled screen, keeps its top on it.
    expectOnScreen(&player);
    expectOnScreen(&preferences);
}

// The Player's alternative layout lines up as the designed one does: each time row's caption, time and "00"
// column on one baseline in one face at one size; the readout, the level panel, the title and the value rows each
// clear of the others; and every text inside its own panel.
void TestScreens::alternativeLayoutLinesUp()
{
    if (scaledScreen()) {
        QSKIP("the designed layout, scaled by the toolkit");
    }
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    Player &p = h.player();
    p.sampleRate->setText(QStringLiteral("44100"));
    p.bitRate->setText(QStringLiteral("320"));
    p.levelReadout->setText(QStringLiteral("100"));
    p.intervalLabel->setText(QStringLiteral("15"));
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    desktop::screenshot(QStringLiteral("player-") + qEnvironmentVariable("VELLORO_SCREEN"));

    const QList<QList<QLabel *>> rows{{p.totalCaption, p.totalTime, p.totalEnd},
                                      {p.timeCaption, p.elapsedTime, p.elapsedEnd}};
    const int pixels = QFontInfo(p.totalTime->font()).pixelSize();
    for (const QList<QLabel *> &row : rows) {
        for (const QLabel *label : row) {
            QVERIFY2(qAbs(baselineOf(label) - baselineOf(row.first())) <= 0,
                     qPrintable(QStringLiteral("%1 on %2, %3 on %4")
                                    .arg(label->objectName())
                                    .arg(baselineOf(label))
                                    .arg(row.first()->objectName())
                                    .arg(baselineOf(row.first()))));
            QCOMPARE(QFontInfo(label->font()).pixelSize(), pixels);
            QCOMPARE(label->font().family(), p.totalTime->font().family());
        }
    }

    // The blocks of the window, none over another.
    const QRect timeReadout = p.timeCaptionPanel->geometry() | p.timeEndPanel->geometry() | p.totalTime->geometry() |
                              p.elapsedTime->geometry();
    QList<QPair<QString, QRect>> blocks{{QStringLiteral("time readout"), timeReadout},
                                        {QStringLiteral("level panel"), p.levelPanel->geometry()},
                                        {QStringLiteral("title"), p.titleStrip->geometry()},
                                        {QStringLiteral("seek track"), p.seekTrack->geometry()}};
    for (QLabel *label : {p.rateCaption, p.sampleRate, p.tagsCaption, p.tagFlag, p.bitRateCaption, p.bitRate,
                          p.volumeCaption, p.volumeReadout, p.levelCaption, p.levelReadout}) {
        blocks.append({label->objectName(), label->geometry()});
    }
    for (int i = 0; i < blocks.size(); ++i) {
        QVERIFY2(p.rect().contains(blocks[i].second), qPrintable(blocks[i].first));
        for (int j = i + 1; j < blocks.size(); ++j) {
            QVERIFY2(!blocks[i].second.intersects(blocks[j].second),
                     qPrintable(blocks[i].first + QStringLiteral(" runs into ") + blocks[j].first));
        }
    }

    // Every text lies whole inside the panel that holds it, the level display's speed among them.
    for (const QLabel *label : p.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&p) || label->parentWidget() == &p) {
            continue;
        }
        const QRect inPanel = label->geometry();
        const QSize need = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        QVERIFY2(label->parentWidget()->rect().contains(inPanel),
                 qPrintable(label->objectName() + QStringLiteral(" leaves its panel")));
        QVERIFY2(need.width() <= label->contentsRect().width(), qPrintable(label->objectName()));
    }
}

VELLORO_DESKTOP_MAIN(TestScreens)
#include "tst_screens.moc"
