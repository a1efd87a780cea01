// What stands in for the Player's frame: the tray icon's mouse messages, the right-click menu, the compact-window
// image, and the layout for screens that are not at 96 dpi.

#include "AppHarness.h"
#include "playback/ToolsMenu.h"

#include "app/TrayMessage.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "playback/LevelTraceWidget.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>

namespace
{

void start(AppHarness &h)
{
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
}

} // namespace

class TestPlayerFrame : public QObject
{
    Q_OBJECT

private slots:
    void trayMouseMessages_data();
    void trayMouseMessages();
    void trayClicks_data();
    void trayClicks();
    void trayClickOpensTheToolsMenu();
    void trayDoubleClickRestoresTheMainWindowOnly();
    void otherTrayMessagesDoNothing();
    void rightClickOnTheSurfaceOpensTheToolsMenu();
    void leftPressOnTheSurfaceOpensNoMenu();
    void shadeModeImage();
    void alternativeLayout_data();
    void alternativeLayout();
    void alternativeLayoutOfTheWindowAndTexts();
    void densityTest_data();
    void densityTest();
    void twipConversion_data();
    void twipConversion();
};

void TestPlayerFrame::trayMouseMessages_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("message");
    QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << 514;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << 515;
    QTest::newRow("context click") << int(QSystemTrayIcon::Context) << 0;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 0;
}

void TestPlayerFrame::trayMouseMessages()
{
    QFETCH(int, reason);
    QFETCH(int, message);
    QCOMPARE(TrayMouseMessage(QSystemTrayIcon::ActivationReason(reason)), message);
}

// What the tray reports, in order, with a pause of the given milliseconds before each report; what the icon
// sends on once the double-click interval (100 ms here) has passed after the last report.
void TestPlayerFrame::trayClicks_data()
{
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<QList<int>>("messages");
    const int click = QSystemTrayIcon::Trigger;
    const int twice = QSystemTrayIcon::DoubleClick;
    QTest::newRow("single click") << QList<int>{click} << QList<int>{0} << QList<int>{514};
    // An XEmbed tray reports the second press as a click and as a double click.
    QTest::newRow("double click, reported")
        << QList<int>{click, click, twice} << QList<int>{0, 40, 0} << QList<int>{515};
    // A status-notifier host reports every click alike.
    QTest::newRow("two quick clicks") << QList<int>{click, click} << QList<int>{0, 40} << QList<int>{515};
    QTest::newRow("double click alone") << QList<int>{twice} << QList<int>{0} << QList<int>{515};
    QTest::newRow("two slow clicks") << QList<int>{click, click} << QList<int>{0, 200} << QList<int>{514, 514};
    QTest::newRow("three quick clicks") << QList<int>{click, click, click} << QList<int>{0, 40, 40}
                                        << QList<int>{515, 514};
    QTest::newRow("context click") << QList<int>{int(QSystemTrayIcon::Context)} << QList<int>{0} << QList<int>{};
    QTest::newRow("click, then the context click")
        << QList<int>{click, int(QSystemTrayIcon::Context)} << QList<int>{0, 20} << QList<int>{514};
}

void TestPlayerFrame::trayClicks()
{
    QFETCH(QList<int>, reasons);
    QFETCH(QList<int>, pauses);
    QFETCH(QList<int>, messages);
    TrayClicks clicks;
    clicks.setInterval(100);
    QList<int> sent;
    connect(&clicks, &TrayClicks::mouseMessage, this, [&sent](int message) { sent << message; });
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        QTest::qWait(pauses[i]);
        clicks.activated(QSystemTrayIcon::ActivationReason(reasons[i]));
    }
    QTest::qWait(250);
    QCOMPARE(sent, messages);
}

void TestPlayerFrame::trayClickOpensTheToolsMenu()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QMenu *menu = h.program->toolsMenu().mnuFile;
    QVERIFY(menuOpened(menu, [&] { p.TrayMessage(514); }));
    // Through the icon itself, once the double-click interval has passed.
    QVERIFY(p.trayIcon());
    QVERIFY(menuOpened(menu, [&] {
        emit p.trayIcon()->activated(QSystemTrayIcon::Trigger);
        QTest::qWait(p.trayClicks().interval() + 200);
    }));
}

void TestPlayerFrame::trayDoubleClickRestoresTheMainWindowOnly()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    list.hide();
    p.showMinimized();
    QTRY_VERIFY(p.isMinimized());
    const QIcon other = QIcon::fromTheme(QStringLiteral("nothing-such"));
    p.trayIcon()->setIcon(other);

    emit p.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(!p.isMinimized());
    QVERIFY(p.isVisible());
    QVERIFY(!p.trayIcon()->icon().isNull());
    QCOMPARE(p.trayIcon()->icon().cacheKey(), p.windowIcon().cacheKey());
    // The playlist window keeps its own state.
    QVERIFY(!list.isVisible());

    // From hidden too.
    p.hide();
    p.TrayMessage(515);
    QVERIFY(p.isVisible());
}

void TestPlayerFrame::otherTrayMessagesDoNothing()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QMenu *menu = h.program->toolsMenu().mnuFile;
    p.hide();
    for (int message : {512, 513, 516, 517, 0}) {
        QVERIFY(!menuOpened(menu, [&] { p.TrayMessage(message); }));
        QVERIFY(!p.isVisible());
    }
    QVERIFY(!menuOpened(menu, [&] { emit p.trayIcon()->activated(QSystemTrayIcon::Context); }));
}

void TestPlayerFrame::rightClickOnTheSurfaceOpensTheToolsMenu()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    const QPoint before = p.pos();
    QVERIFY(
        menuOpened(h.program->toolsMenu().mnuFile, [&] { QTest::mousePress(&p, Qt::RightButton, {}, QPoint(4, 4)); }));
    QTest::mouseRelease(&p, Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(p.pos(), before);
}

void TestPlayerFrame::leftPressOnTheSurfaceOpensNoMenu()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QVERIFY(!menuOpened(h.program->toolsMenu().mnuFile, [&] {
        QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(4, 4));
    }));
}

void TestPlayerFrame::shadeModeImage()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    const QPoint at = p.pos();
    QTest::mouseClick(p.compactKey, Qt::LeftButton, {}, QPoint(3, 3));
    if (IsDefaultDensity()) {
        QVERIFY(!p.isVisible());
        QVERIFY(!list.isVisible());
        QVERIFY(h.program->hasShade());
        QVERIFY(h.program->shade().isVisible());
        QCOMPARE(h.program->shade().pos(), at);
    } else {
        QVERIFY(p.isVisible());
        QVERIFY(list.isVisible());
        QVERIFY(!h.program->hasShade() || !h.program->shade().isVisible());
    }
}

void TestPlayerFrame::alternativeLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // twips; a width of 0: the designed size stays

    const QStringList row{"imgplay",       "imgpause",    "imgPauseP", "imgstop",  "imgseek2", "imgSeek1", "imgLoad",
                          "imgVolumeDown", "imgVolumeUp", "Playlist",  "Shuffle1", "Shuffle2", "Tools"};
    const QList<int> lefts{180, 410, 410, 630, 860, 1092, 1320, 1630, 1870, 2240, 2520, 2520, 2800};
    // Sizes at four fifths of the design: the same pixels at 12 twips a pixel.
    const QList<int> widths{216, 216, 216, 216, 216, 216, 276, 228, 228, 264, 276, 276, 276};
    for (qsizetype i = 0; i < row.size(); ++i) {
        QTest::newRow(qPrintable(row[i])) << row[i] << QRect(lefts[i], 1040, widths[i], 204);
    }
    QTest::newRow("Picture10") << QStringLiteral("Picture10") << QRect(220, 1330, 2750, 110);
    // The title box keeps its designed 13 pixels of height over the skin's title glass.
    QTest::newRow("Text1") << QStringLiteral("Text1") << QRect(1320, 230, 1690, 160);
    QTest::newRow("Picture4") << QStringLiteral("Picture4") << QRect(230, 550, 1060, 400);
    QTest::newRow("ShadeMode") << QStringLiteral("ShadeMode") << QRect(2750, 70, 108, 120);
    QTest::newRow("Minimize") << QStringLiteral("Minimize") << QRect(2910, 70, 108, 96);
    QTest::newRow("imgClose") << QStringLiteral("imgClose") << QRect(3080, 70, 96, 96);
    // The time rows keep their tops and take the room between Picture2 and Picture3.
    QTest::newRow("Label7") << QStringLiteral("Label7") << QRect(-1, 240, 0, 0);
    QTest::newRow("Label4") << QStringLiteral("Label4") << QRect(-1, 400, 0, 0);
    QTest::newRow("Label18") << QStringLiteral("Label18") << QRect(1440, 420, 0, 0);
    QTest::newRow("Label19") << QStringLiteral("Label19") << QRect(2640, 410, 0, 0);
    // The two rows of rate, tag and volume labels.
    for (const char *name : {"Label9", "Label12", "Label16", "Label15"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(-1, 600, 0, 0);
    }
    for (const char *name : {"Label11", "Label13", "Label17", "Label14"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(-1, 780, 0, 0);
    }
}

void TestPlayerFrame::alternativeLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    AppHarness h;
    Player &p = h.player();
    auto *element = p.findChild<QWidget *>(name);
    QVERIFY(element);
    const QSize designed = element->size();
    p.applyLayout(false);
    if (place.x() >= 0) {
        QCOMPARE(element->x(), twips::toPixels(place.x()));
    }
    QCOMPARE(element->y(), twips::toPixels(place.y()));
    if (place.width() > 0) {
        QCOMPARE(element->size(), QSize(twips::toPixels(place.width()), twips::toPixels(place.height())));
    } else if (!qobject_cast<QLabel *>(element)) {
        QCOMPARE(element->size(), designed);
    }
}

void TestPlayerFrame::alternativeLayoutOfTheWindowAndTexts()
{
    AppHarness h;
    Player &p = h.player();
    const int designedLabel9 = p.rateCaption->x();

    // At 96 dpi the designed layout stays.
    p.applyLayout(true);
    QCOMPARE(p.size(), QSize(twips::toPixels(4050), twips::toPixels(1935)));
    QVERIFY(!p.levelTrace->alternativeLayout());

    p.applyLayout(false);
    QCOMPARE(p.size(), QSize(twips::toPixels(3240), twips::toPixels(1548)));
    QVERIFY(p.levelTrace->alternativeLayout());
    QCOMPARE(p.levelTrace->geometry(), p.levelPanel->rect());
    // The level lines' alternative left ends, in the order Line2 ... Line9, Line1, Line10 ... Line29.
    QCOMPARE(p.levelTrace->segmentX1(2), 0);
    QCOMPARE(p.levelTrace->segmentX1(1), 290);
    QCOMPARE(p.levelTrace->segmentX1(29), 1010);
    // The rest by four fifths.
    QVERIFY(p.rateCaption->x() < designedLabel9);
    QCOMPARE(p.randomModeKey->geometry(), twips::rect(80, 576, 60, 84));
    QCOMPARE(p.timeCaptionPanel->geometry(), twips::rect(224, 232, 396, 310));
    // Texts in Small Fonts at 6 points, Label19 at 7.
    for (QWidget *text : std::initializer_list<QWidget *>{p.titleStrip, p.rateCaption, p.volumeReadout, p.levelCaption,
                                                          p.totalCaption, p.totalEnd}) {
        QCOMPARE(text->font().pointSizeF(), 6.0);
    }
    QCOMPARE(p.levelReadout->font().pointSizeF(), 7.0);
    // The time labels take the room between the moved panels, in the readout's one face: their captions' Small
    // Fonts at 6 points where the room takes them (here, at 15 twips a pixel, it is narrower and they may give way).
    for (const QLabel *time : {p.totalTime, p.elapsedTime}) {
        QVERIFY(time->font().pointSizeF() <= p.totalCaption->font().pointSizeF());
        QVERIFY(time->fontMetrics().horizontalAdvance(time->text()) < time->width());
        QCOMPARE(time->font().bold(), true);
        QCOMPARE(time->x(), p.timeCaptionPanel->geometry().right() + 1);
        QCOMPARE(time->geometry().right() + 1, p.timeEndPanel->x());
    }
}

// The density test reads the logical density alone: a scaled screen reports 96 and keeps the designed layout.
void TestPlayerFrame::densityTest_data()
{
    QTest::addColumn<double>("logicalDpi");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("designed");
    QTest::newRow("72 dpi") << 72.0 << 1.0 << false;
    QTest::newRow("96 dpi") << 96.0 << 1.0 << true;
    QTest::newRow("120 dpi") << 120.0 << 1.0 << false;
    QTest::newRow("144 dpi") << 144.0 << 1.0 << false;
    QTest::newRow("96 dpi at 125 %") << 96.0 << 1.25 << true;
    QTest::newRow("96 dpi at 200 %") << 96.0 << 2.0 << true;
    QTest::newRow("120 dpi at 200 %") << 120.0 << 2.0 << false;
}

void TestPlayerFrame::densityTest()
{
    QFETCH(double, logicalDpi);
    QFETCH(double, scale);
    QFETCH(bool, designed);
    QCOMPARE(IsDefaultDensity(logicalDpi, scale), designed);
}

// Twips convert at 1440 / dpi to a pixel, to the nearest pixel.
void TestPlayerFrame::twipConversion_data()
{
    QTest::addColumn<double>("logicalDpi");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Player width at 96") << 96.0 << 4050 << 270;
    QTest::newRow("alternative Player width at 120") << 120.0 << 3240 << 270;
    QTest::newRow("alternative playlist height at 120") << 120.0 << 2880 << 240;
    QTest::newRow("72 dpi") << 72.0 << 3240 << 162;
    QTest::newRow("144 dpi") << 144.0 << 3240 << 324;
    QTest::newRow("below half a pixel") << 96.0 << 7 << 0;
    QTest::newRow("above half a pixel") << 96.0 << 8 << 1;
    QTest::newRow("half a pixel at 120") << 120.0 << 6 << 1;
    QTest::newRow("negative") << 96.0 << -8 << -1;
}

void TestPlayerFrame::twipConversion()
{
    QFETCH(double, logicalDpi);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    const double perPixel = twips::perPixelAt(logicalDpi);
    QCOMPARE(twips::toPixels(twips, perPixel), pixels);
    // Back to twips: the pixel's own twips.
    QCOMPARE(twips::fromPixels(pixels, perPixel), qRound(pixels * 1440 / logicalDpi));
}

QTEST_MAIN(TestPlayerFrame)
#include "tst_playerframe.moc"
