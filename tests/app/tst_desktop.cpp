// The windows on a real desktop: moved by the window manager, clicked in the tray host, ended during a drive
// search. Every action is a real pointer event sent through the X server.

#include "AppHarness.h"
#include "playback/ToolsMenu.h"

#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/Twips.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "support/DesktopRig.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// How long the tray host goes on laying out its icons after it has docked a new one.
constexpr int TrayLayoutMs = 500;

void start(AppHarness &h)
{
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    QVERIFY(QTest::qWaitForWindowExposed(&h.program->playlistWindow()));
}

// Drags a window by the surface point `grab` (window coordinates) so that its contents' corner lands on `to`.
// The pointer first moves a little and the test waits until the window follows, so the rest of the drag
// happens inside the move the window manager has taken over. The button comes up over the window's last place.
void dragWindow(QWidget *window, QPoint grab, QPoint to)
{
    auto *drag = window->findChild<SurfaceDrag *>();
    QVERIFY(drag);
    const QPoint from = desktop::contentsAt(window);
    const QPoint pointer = from + grab;
    QVERIFY(desktop::pointerTo(pointer));
    QVERIFY(desktop::buttonDown());
    QTRY_VERIFY(drag->dragging());
    QVERIFY2(drag->movedBySystem(), "the window manager was not asked to move the window");
    // The window manager takes the move once it has read the program's request: until the window follows a
    // nudge of the pointer, nudge it again.
    bool following = false;
    for (int attempt = 0; attempt < 50 && !following; ++attempt) {
        const QPoint nudge(9 + attempt % 2, 7);
        QVERIFY(desktop::pointerTo(pointer + nudge));
        following = QTest::qWaitFor([&] { return desktop::contentsAt(window) == from + nudge; }, 100);
    }
    QVERIFY2(following, "the window manager did not move the window");
    QVERIFY(desktop::pointerTo(pointer + (to - from)));
    QTRY_COMPARE(desktop::contentsAt(window), to);
    QVERIFY(desktop::buttonUp());
    QTRY_VERIFY(!drag->dragging());
}

QPoint pixels(int leftTwips, int topTwips)
{
    return QPoint(twips::toPixels(leftTwips), twips::toPixels(topTwips));
}

// A tree of folders that takes the search a good while to walk: many small folders, one song in each.
int makeSearchTree(const QString &root, int groups, int foldersPerGroup)
{
    int songs = 0;
    const QByteArray base = QFile::encodeName(root);
    for (int g = 0; g < groups; ++g) {
        const QByteArray group = base + "/g" + QByteArray::number(g);
        if (::mkdir(group.constData(), 0755) != 0) {
            return -1;
        }
        for (int f = 0; f < foldersPerGroup; ++f) {
            const QByteArray folder = group + "/f" + QByteArray::number(f);
            if (::mkdir(folder.constData(), 0755) != 0) {
                return -1;
            }
            const int fd = ::open((folder + "/song.mp3").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                return -1;
            }
            ::close(fd);
            ++songs;
        }
    }
    return songs;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void playlistSnapsBackAfterTheWindowManagersMove_data();
    void playlistSnapsBackAfterTheWindowManagersMove();
    void preferencesMovesByItsSurface();
    void preferencesHasNoTaskbarEntry();
    void trayClickOpensTheToolsMenuAfterTheDoubleClickInterval();
    void trayDoubleClickRestoresThePlayerAndOpensNoMenu();
    void exitDuringADriveSearchEndsAtOnce();
};

// A test that failed halfway through a drag leaves the button down; the next one starts with it up.
void TestDesktop::cleanup()
{
    desktop::buttonUp();
}

void TestDesktop::playlistSnapsBackAfterTheWindowManagersMove_data()
{
    QTest::addColumn<QPoint>("offset"); // twips from the Player's bottom-right corner to the playlist's top-left
    QTest::addColumn<bool>("docks");
    QTest::newRow("inside the box") << QPoint(-300, 400) << true;
    QTest::newRow("inside, above the bottom edge") << QPoint(420, -420) << true;
    QTest::newRow("just below the box") << QPoint(-300, 510) << false;
    QTest::newRow("just left of the box") << QPoint(-510, 300) << false;
}

// The Player is moved first, so that the dock is its new place and not the one of the start.
void TestDesktop::playlistSnapsBackAfterTheWindowManagersMove()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, docks);
    AppHarness h;
    start(h);
    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();

    const QPoint playerTo = desktop::contentsAt(&player) + QPoint(-140, -90);
    dragWindow(&player, pixels(60, 60), playerTo);
    QCOMPARE(desktop::contentsAt(&player), playerTo);

    const QPoint corner = playerTo + QPoint(player.width(), player.height());
    const QPoint drop = corner + pixels(offset.x(), offset.y());
    QSignalSpy ended(list.findChild<SurfaceDrag *>(), &SurfaceDrag::moveEnded);
    dragWindow(&list, pixels(60, 60), drop);
    QTRY_COMPARE(ended.count(), 1);
    const QPoint docked = playerTo + QPoint(0, player.height());
    if (docks) {
        QTRY_COMPARE(desktop::contentsAt(&list), docked);
    } else {
        QTest::qWait(200);
        QCOMPARE(desktop::contentsAt(&list), drop);
    }
    desktop::screenshot(QStringLiteral("snap-back-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
}

void TestDesktop::preferencesMovesByItsSurface()
{
    AppHarness h;
    start(h);
    Preferences &preferences = h.program->preferences();
    preferences.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preferences));
    // By the window surface and by the title strip.
    const QPoint surface = preferences.Frame3->geometry().bottomLeft() + QPoint(20, 6);
    QVERIFY(!preferences.childAt(surface));
    dragWindow(&preferences, surface, desktop::contentsAt(&preferences) + QPoint(-70, 40));
    dragWindow(&preferences, preferences.Picture1->geometry().center(),
               desktop::contentsAt(&preferences) + QPoint(50, -30));
}

// Preferences is an ordinary window that asks to be left out of the taskbar and the pager, each time it is shown.
void TestDesktop::preferencesHasNoTaskbarEntry()
{
    AppHarness h;
    start(h);
    Preferences &preferences = h.program->preferences();
    const auto state = [&preferences] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(preferences.winId()), QStringLiteral("_NET_WM_STATE")});
        xprop.waitForFinished(10000);
        return QString::fromUtf8(xprop.readAllStandardOutput());
    };
    for (int shown = 0; shown < 2; ++shown) {
        preferences.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preferences));
        QTRY_VERIFY2(state().contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(state()));
        QVERIFY2(state().contains(QLatin1String("_NET_WM_STATE_SKIP_PAGER")), qPrintable(state()));
        preferences.hide();
        QTRY_VERIFY(!preferences.windowHandle()->isExposed());
    }
}

void TestDesktop::trayClickOpensTheToolsMenuAfterTheDoubleClickInterval()
{
    AppHarness h;
    start(h);
    Player &player = h.player();
    QVERIFY(player.trayIcon());
    QTRY_VERIFY(player.trayIcon()->geometry().isValid());
    // The icon is added once the main window is up, and has its place before the tray host has docked it and
    // passes it clicks; a user's first click comes after that. Once docked, the host still lays its icons out
    // again for a moment, so the click waits for that too.
    QTRY_VERIFY_WITH_TIMEOUT(desktop::trayIconDocked(), 10000);
    QTest::qWait(TrayLayoutMs);
    QMenu *menu = h.program->toolsMenu().mnuFile;
    QElapsedTimer sinceClick;
    qint64 openedAfter = -1;
    connect(menu, &QMenu::aboutToShow, menu, [&] {
        openedAfter = sinceClick.elapsed();
        QTimer::singleShot(50, menu, [&] {
            desktop::screenshot(QStringLiteral("tray-menu"));
            menu->close();
        });
    });

    QVERIFY(desktop::pointerTo(player.trayIcon()->geometry().center()));
    sinceClick.start();
    QVERIFY(desktop::xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(openedAfter >= 0);
    QVERIFY2(openedAfter >= player.trayClicks().interval(), "the menu opened before a second click could come");
    QTRY_VERIFY(!menu->isVisible());
}

void TestDesktop::trayDoubleClickRestoresThePlayerAndOpensNoMenu()
{
    AppHarness h;
    start(h);
    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    QVERIFY(player.trayIcon());
    QTRY_VERIFY(player.trayIcon()->geometry().isValid());
    // The icon is added once the main window is up, and has its place before the tray host has docked it and
    // passes it clicks; a user's first click comes after that. Once docked, the host still lays its icons out
    // again for a moment, so the click waits for that too.
    QTRY_VERIFY_WITH_TIMEOUT(desktop::trayIconDocked(), 10000);
    QTest::qWait(TrayLayoutMs);
    int menus = 0;
    QMenu *menu = h.program->toolsMenu().mnuFile;
    connect(menu, &QMenu::aboutToShow, menu, [&] {
        ++menus;
        QTimer::singleShot(0, menu, &QMenu::close);
    });

    player.showMinimized();
    QTRY_VERIFY(player.isMinimized());
    QVERIFY(desktop::pointerTo(player.trayIcon()->geometry().center()));
    QVERIFY(desktop::xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    QTRY_VERIFY(!player.isMinimized());
    QVERIFY(player.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Long past the double-click interval: no click of the pair opened the menu.
    QTest::qWait(player.trayClicks().interval() + 300);
    QCOMPARE(menus, 0);
    // The playlist window keeps its own state.
    QVERIFY(list.isVisible());
    desktop::screenshot(QStringLiteral("tray-restored"));
}

// A press on Searchcpu, and while the search walks a large tree, a press and release of the close image: the
// program ends without waiting for the walk, which is cut short, with what the exit writes written.
void TestDesktop::exitDuringADriveSearchEndsAtOnce()
{
    QTemporaryDir tree;
    const int songs = makeSearchTree(tree.path(), 200, 300);
    QVERIFY(songs > 0);

    AppHarness h;
    start(h);
    Player &player = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    player.transport().engine().SetSearchRoots({tree.path()});
    h.store(QStringLiteral("Dir1"), QStringLiteral("nothing yet"));
    QSignalSpy searched(&player.transport().engine(), &MSound::SearchEnded);

    const QPoint search = desktop::devicePoint(list.Searchcpu->mapToGlobal(list.Searchcpu->rect().center()));
    const QPoint close = desktop::devicePoint(player.closeKey->mapToGlobal(player.closeKey->rect().center()));
    // One xdotool run: the close image's press and release are queued at the X server before the search starts.
    QVERIFY(desktop::xdotool({QStringLiteral("mousemove"), QString::number(search.x()), QString::number(search.y()),
                              QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("mousemove"),
                              QString::number(close.x()), QString::number(close.y()), QStringLiteral("click"),
                              QStringLiteral("1")}));
    QTRY_COMPARE(h.ends, 1);
    QTRY_VERIFY(!player.transport().engine().IsSearching());
    // The walk stopped part way: it reports fewer songs than the tree holds, and the list took no more.
    QTRY_COMPARE(searched.count(), 1);
    const qsizetype found = searched.at(0).at(0).toStringList().size();
    QVERIFY2(found < songs, qPrintable(QString::number(found)));
    QVERIFY2(h.model().count(PlaylistModel::Pair::Normal) < songs, "the search ran to its end");

    // The settings of the exit are written.
    QCOMPARE(h.stored(QStringLiteral("String Value2")), QStringLiteral("Error"));
    QCOMPARE(h.stored(QStringLiteral("Dir1")), h.program->directoryPanel()->dirPath());
    QCOMPARE(h.stored(QStringLiteral("Drive1")), h.program->directoryPanel()->drive());
    QCOMPARE(h.stored(QStringLiteral("File1")), h.program->directoryPanel()->filePath());
}

VELLORO_DESKTOP_MAIN(TestDesktop)
#include "tst_desktop.moc"
