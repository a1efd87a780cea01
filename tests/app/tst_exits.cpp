// The three ways out: the close image, "Exit Velloro" and the window system closing the Player.

#include "AppHarness.h"
#include "playback/ToolsMenu.h"

#include "base/SkinImage.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/frmPlaylist.h"

#include <QDir>
#include <QSystemTrayIcon>

namespace
{

// Press and release are separate so that a test can check the state between the two; the point (3,
// 3) lies inside the widget.
void press(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

void release(QWidget *widget)
{
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

// Starts with a remembered folder, so that the panel has something of its own to save.
void startWithFolder(AppHarness &h, const QString &folder)
{
    // The folder is stored before the start, so the panel reads it as it loads.
    h.store(QStringLiteral("Dir1"), folder);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
}

// Drive and file are compared with what the panel holds, because only the folder is set by the
// test.
void expectPanelSaved(AppHarness &h, const QString &folder)
{
    DirectoryPanel *panel = h.program->directoryPanel();
    QVERIFY(panel);
    QCOMPARE(panel->dirPath(), folder);
    QCOMPARE(h.stored(QStringLiteral("Drive1")), panel->drive());
    QCOMPARE(h.stored(QStringLiteral("Dir1")), folder);
    QCOMPARE(h.stored(QStringLiteral("File1")), panel->filePath());
}

} // namespace

class TestExits : public QObject
{
    Q_OBJECT

private slots:
    void closeImage_data();
    void closeImage();
    void exitVelloroEndsOnTheTimersTick_data();
    void exitVelloroEndsOnTheTimersTick();
    void closedByTheWindowSystem();
};

void TestExits::closeImage_data()
{
    QTest::addColumn<QString>("playlistFile");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("pressedLook");
    // With no playlist the exit writes "Error". pressedLook tells whether the close image hides
    // while it is held down.
    QTest::newRow("no playlist") << QString() << QStringLiteral("Error") << false;
    QTest::newRow("a playlist") << QStringLiteral("/music/lists/evening.m3u")
                                << QStringLiteral("/music/lists/evening.m3u") << true;
    // A start that found nothing stored leaves the store's answer in PlaylistFile, and it is written back.
    QTest::newRow("Error read at start") << QStringLiteral("Error") << QStringLiteral("Error") << true;
}

void TestExits::closeImage()
{
    QFETCH(QString, playlistFile);
    QFETCH(QString, written);
    QFETCH(bool, pressedLook);

    AppHarness h;
    QTemporaryDir folder;
    startWithFolder(h, folder.path());
    Player &p = h.player();
    // This is set after the start, so it replaces whatever the start read.
    h.program->PlaylistFile = playlistFile;
    QVERIFY(p.trayIcon());

    // The press already saves and removes the tray icon; the end itself waits for the release.
    press(p.closeKey);
    QCOMPARE(h.stored(QStringLiteral("String Value2")), written);
    QCOMPARE(p.closeKey->isShown(), !pressedLook);
    expectPanelSaved(h, folder.path());
    QVERIFY(!p.trayIcon());
    QCOMPARE(h.ends, 0);

    release(p.closeKey);
    QVERIFY(p.closeKey->isShown());
    QCOMPARE(h.ends, 1);
}

void TestExits::exitVelloroEndsOnTheTimersTick_data()
{
    QTest::addColumn<QString>("playlistFile");
    QTest::addColumn<QString>("written");
    QTest::newRow("no playlist") << QString() << QStringLiteral("Error");
    QTest::newRow("a playlist") << QStringLiteral("/music/a.m3u") << QStringLiteral("/music/a.m3u");
}

void TestExits::exitVelloroEndsOnTheTimersTick()
{
    QFETCH(QString, playlistFile);
    QFETCH(QString, written);

    AppHarness h;
    QTemporaryDir folder;
    startWithFolder(h, folder.path());
    Player &p = h.player();
    h.program->PlaylistFile = playlistFile;
    QSignalSpy ending(h.program.get(), &Program::ending);
    ToolsMenu &menu = h.program->toolsMenu();
    QVERIFY(!menu.exitTimer.isActive());
    QCOMPARE(menu.exitTimer.interval(), 10);

    menu.mnuExitVelloro->trigger();
    expectPanelSaved(h, folder.path());
    QCOMPARE(h.stored(QStringLiteral("String Value2")), written);
    // As with the close image, the image is hidden only when a playlist is set.
    QCOMPARE(p.closeKey->isShown(), playlistFile.isEmpty());
    QVERIFY(!p.trayIcon());
    QVERIFY(menu.exitTimer.isActive());
    QCOMPARE(h.ends, 0);

    // The end comes with the tick, programmed above at 10 ms.
    QVERIFY(fireNow(menu.exitTimer));
    // One tick gives one end and one ending signal, and it stops the timer.
    QCOMPARE(h.ends, 1);
    QCOMPARE(ending.count(), 1);
    QVERIFY(!menu.exitTimer.isActive());
    // Waiting past several intervals shows that no second end follows.
    QTest::qWait(50);
    QCOMPARE(h.ends, 1);
}

void TestExits::closedByTheWindowSystem()
{
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    Player &p = h.player();
    h.program->PlaylistFile = QStringLiteral("/music/a.m3u");
    QVERIFY(p.trayIcon());

    // close() returns true, so the Player accepts the close and hides.
    QVERIFY(p.close());
    QVERIFY(!p.isVisible());
    QVERIFY(!p.trayIcon());
    // Nothing is saved and the program goes on with its other windows.
    QCOMPARE(h.stored(QStringLiteral("String Value2")), QStringLiteral("Error"));
    // "Error" is the store's answer for a key that was never written, so neither value was saved.
    QCOMPARE(h.stored(QStringLiteral("Dir1")), QStringLiteral("Error"));
    QVERIFY(h.program->playlistWindow().isVisible());
    QCOMPARE(h.ends, 0);
}

// The tests need widgets, so they run under a full application.
QTEST_MAIN(TestExits)
#include "tst_exits.moc"
