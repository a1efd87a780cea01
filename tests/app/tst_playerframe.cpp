// What stands in for the Player's frame: the tray icon's mouse messages, the right-click menu, the compact-window
// image, and the layout for screens that are not at 96 dpi.

#include "AppHarness.h"

#include "app/Density.h"
#include "app/SkinImage.h"
#include "app/TrayMessage.h"
#include "app/Twips.h"
#include "playback/LevelTraceWidget.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"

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
    void trayClickOpensTheToolsMenu();
    void trayDoubleClickRestoresTheMainWindowOnly();
    void otherTrayMessagesDoNothing();
    void rightClickOnTheSurfaceOpensTheToolsMenu();
    void leftPressOnTheSurfaceOpensNoMenu();
    void shadeModeImage();
    void alternativeLayout_data();
    void alternativeLayout();
    void alternativeLayoutOfTheWindowAndTexts();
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

void TestPlayerFrame::trayClickOpensTheToolsMenu()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QMenu *menu = h.program->about().mnuFile;
    QVERIFY(menuOpened(menu, [&] { p.TrayMessage(514); }));
    // Through the icon itself.
    QVERIFY(p.trayIcon());
    QVERIFY(menuOpened(menu, [&] { emit p.trayIcon()->activated(QSystemTrayIcon::Trigger); }));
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
    QMenu *menu = h.program->about().mnuFile;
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
    QVERIFY(menuOpened(h.program->about().mnuFile, [&] { QTest::mousePress(&p, Qt::RightButton, {}, QPoint(4, 4)); }));
    QTest::mouseRelease(&p, Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(p.pos(), before);
}

void TestPlayerFrame::leftPressOnTheSurfaceOpensNoMenu()
{
    AppHarness h;
    start(h);
    Player &p = h.player();
    QVERIFY(!menuOpened(h.program->about().mnuFile, [&] {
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
    QTest::mouseClick(p.ShadeMode, Qt::LeftButton, {}, QPoint(3, 3));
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
    for (qsizetype i = 0; i < row.size(); ++i) {
        QTest::newRow(qPrintable(row[i])) << row[i] << QRect(lefts[i], 1040, 0, 0);
    }
    QTest::newRow("Picture10") << QStringLiteral("Picture10") << QRect(220, 1330, 2750, 110);
    QTest::newRow("Text1") << QStringLiteral("Text1") << QRect(1320, 230, 1690, 200);
    QTest::newRow("Picture4") << QStringLiteral("Picture4") << QRect(230, 550, 1060, 400);
    QTest::newRow("ShadeMode") << QStringLiteral("ShadeMode") << QRect(2750, 70, 108, 120);
    QTest::newRow("Minimize") << QStringLiteral("Minimize") << QRect(2910, 70, 108, 96);
    QTest::newRow("imgClose") << QStringLiteral("imgClose") << QRect(3080, 70, 96, 96);
    QTest::newRow("Label7") << QStringLiteral("Label7") << QRect(410, 240, 850, 144);
    QTest::newRow("Label4") << QStringLiteral("Label4") << QRect(410, 400, 850, 144);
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
    const int designedLabel9 = p.Label9->x();

    // At 96 dpi the designed layout stays.
    p.applyLayout(true);
    QCOMPARE(p.size(), QSize(twips::toPixels(4050), twips::toPixels(1935)));
    QVERIFY(!p.Lines->alternativeLayout());

    p.applyLayout(false);
    QCOMPARE(p.size(), QSize(twips::toPixels(3240), twips::toPixels(1548)));
    QVERIFY(p.Lines->alternativeLayout());
    QCOMPARE(p.Lines->geometry(), p.Picture4->rect());
    // The level lines' alternative left ends, in the order Line2 ... Line9, Line1, Line10 ... Line29.
    QCOMPARE(p.Lines->segmentX1(2), 0);
    QCOMPARE(p.Lines->segmentX1(1), 290);
    QCOMPARE(p.Lines->segmentX1(29), 1010);
    // The rest by four fifths.
    QVERIFY(p.Label9->x() < designedLabel9);
    QCOMPARE(p.Image1->geometry(), twips::rect(80, 576, 60, 84));
    QCOMPARE(p.Picture2->geometry(), twips::rect(224, 232, 396, 300));
    // Texts in Small Fonts at 6 points, Label19 at 7.
    for (QWidget *text : std::initializer_list<QWidget *>{p.Text1, p.Label4, p.Label7, p.Label9, p.Label14, p.Label18,
                                                          p.Label1, p.Label5}) {
        QCOMPARE(text->font().pointSizeF(), 6.0);
    }
    QCOMPARE(p.Label19->font().pointSizeF(), 7.0);
    QCOMPARE(p.Label7->font().bold(), true);
}

QTEST_MAIN(TestPlayerFrame)
#include "tst_playerframe.moc"
