// Program start: the Player's load sequence over the stored settings, with the real windows (offscreen) and
// real songs played by the real engine into a fake output at the pace of a clock the test steps.

#include "AppHarness.h"

#include "app/AppLog.h"
#include "app/LoadSequence.h"
#include "app/StartPlace.h"
#include "base/Density.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/LevelTraceWidget.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/FileListBox.h"
#include "playlist/FolderListBox.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

Q_DECLARE_METATYPE(TwipPlace)

using namespace std::chrono_literals;

namespace
{

// The program as main makes it, playing on the fake sound.
struct Harness : AppHarness {
    explicit Harness(std::optional<bool> systemTray = true) : AppHarness(systemTray, Sound::Fake) {}
};

const QColor Red(0xff, 0, 0);
const QColor Green(0, 0xc0, 0);
const QColor Blue(0, 0, 0xff);
const QColor Purple(0x80, 0x80, 0xff);
const QColor Yellow(0xff, 0xff, 0);

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Text);
}

QString writeM3u(const QTemporaryDir &dir, const QStringList &entries)
{
    QFile file(dir.filePath(QStringLiteral("resume.m3u")));
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    for (const QString &entry : entries) {
        file.write(entry.toUtf8() + "\r\n");
    }
    return file.fileName();
}

// A folder under `dir` whose path is `length` characters long, in names of at most 200 characters, since a file
// system takes at most 255 bytes a name. Empty when it cannot be made.
QString deepFolder(const QTemporaryDir &dir, qsizetype length)
{
    QString path = dir.path();
    while (path.size() < length) {
        qsizetype name = qMin<qsizetype>(200, length - path.size() - 1);
        // Leave no remainder too short for a separator and a name.
        if (length - path.size() - 1 - name == 1) {
            --name;
        }
        path += u'/' + QString(name, u'd');
    }
    return path.size() == length && QDir().mkpath(path) ? path : QString();
}

bool libraryMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // First: a later test may read a skin drawing, which loads the SVG library for the rest of the process.
    void startLeavesForLaterWhatNoWindowShows();
    void firstRunGivesEveryDefault();
    void storedPriority_data();
    void storedPriority();
    void storedColoursReachTheirWindows();
    void levelDisplayFromStore_data();
    void levelDisplayFromStore();
    void resumesTheStoredPlaylist();
    void resumesNothing_data();
    void resumesNothing();
    void longPathsSurviveARun_data();
    void longPathsSurviveARun();
    void directoryPanelIsRestored();
    void failingStep_data();
    void failingStep();
    void failedStepsAreLoggedWhenSwitchedOn();
    void noTrayWhereTheDesktopHasNone();
    void mainWindowComesFirst();
    void startPlace_data();
    void startPlace();
};

// The windows show at start-up without the directory panel, which is made when it is first opened, and without
// Qt's SVG library, which only pictures at sizes the build did not draw need.
void TestStartup::startLeavesForLaterWhatNoWindowShows()
{
    Harness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    QVERIFY(h.player().isVisible());
    QVERIFY(h.program->playlistWindow().isVisible());
    QVERIFY(!h.program->playlistWindow().madeDirectoryPanel());
    QCOMPARE(Skin::drawingsRead(), 0);
    QVERIFY(!libraryMapped("libQt6Svg"));
}

void TestStartup::firstRunGivesEveryDefault()
{
    Harness h;
    Player &p = h.player();
    // Set apart from "normal", so that the start-up visibly sets it.
    p.transport().engine().SetPriority(1);
    // Likewise the level display's phase; it is read as the load sequence ends, before the display ticks.
    h.program->Trace.DisplayPhase = 3;
    qint16 phaseAtStart = -1;
    h.start([&] { phaseAtStart = h.program->Trace.DisplayPhase; });

    // Level display: random mode at 15 ms.
    QVERIFY(p.envelopeModeKey->isShown());
    QVERIFY(!p.randomModeKey->isShown());
    QVERIFY(p.HiTime1.Enabled());
    QVERIFY(!p.HiTime2.Enabled());
    QCOMPARE(p.HiTime1.Interval(), 15);
    QCOMPARE(p.intervalLabel->text(), QStringLiteral("15"));
    QCOMPARE(phaseAtStart, qint16(0));

    // Priority normal, green level lines, red list and readout texts.
    QCOMPARE(p.transport().engine().Priority(), 3);
    QCOMPARE(p.levelTrace->color(), Green);
    frmPlaylist &list = h.program->playlistWindow();
    QCOMPARE(textColour(list.List2), Red);
    QCOMPARE(textColour(list.List3), Red);
    QCOMPARE(p.elapsedTime->palette().color(QPalette::WindowText), Red);
    QCOMPARE(textColour(p.titleStrip), Red);

    // Nothing resumed; PlaylistFile holds what the store answered.
    QCOMPARE(h.program->PlaylistFile, QStringLiteral("Error"));
    QCOMPARE(h.program->playlist().count(PlaylistModel::Pair::Normal), 0);
    QVERIFY(p.playKey->isShown());
    QCOMPARE(h.program->playlist().PlayIndex, qint16(0));
    QCOMPARE(h.program->transport().SavedVolume, qint16(0));

    // Centred, the playlist window docked under it, the tray icon added.
    if (IsDefaultDensity()) {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const TwipPlace place =
            PlayerStartPlace(true, twips::fromPixels(screen.width()), twips::fromPixels(screen.height()), 4050, 1935);
        QCOMPARE(p.geometry(), twips::rect(place.left, place.top, place.width, place.height));
    }
    QVERIFY(list.isVisible());
    QCOMPARE(list.pos(), QPoint(p.x(), p.y() + p.height()));
    QVERIFY(p.trayIcon());
    QVERIFY(p.trayIcon()->isVisible());
    QCOMPARE(p.trayIcon()->toolTip(), QStringLiteral("Velloro!"));
    QVERIFY(!p.trayIcon()->icon().isNull());

    // The preferences window is open in front.
    QVERIFY(h.program->hasPreferences());
    Preferences &preferences = h.program->preferences();
    QVERIFY(preferences.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&preferences));
    QVERIFY(!h.program->hasAbout());

    // What the preferences' own load wrote back; nothing else is stored by a start.
    QCOMPARE(h.stored(QStringLiteral("priority")), QStringLiteral("normal"));
    QCOMPARE(h.stored(QStringLiteral("VUcolor")), QStringLiteral("Green"));
    QCOMPARE(h.stored(QStringLiteral("String Value2")), QStringLiteral("Error"));
    QCOMPARE(h.stored(QStringLiteral("Check")), QStringLiteral("Error"));
    QVERIFY(h.messages->texts.isEmpty());
    QCOMPARE(h.ends, 0);
}

void TestStartup::storedPriority_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("priority");
    // The engine starts the test at 2; only the seven exact texts (or nothing stored) set it.
    QTest::newRow("Normal with a capital sets nothing") << QStringLiteral("Normal") << 2;
    QTest::newRow("normal") << QStringLiteral("normal") << 3;
    QTest::newRow("nothing stored") << QString() << 3;
    QTest::newRow("lowest") << QStringLiteral("lowest") << 1;
    QTest::newRow("above") << QStringLiteral("above") << 4;
    QTest::newRow("unknown text") << QStringLiteral("fast") << 2;
}

void TestStartup::storedPriority()
{
    QFETCH(QString, stored);
    QFETCH(int, priority);
    Harness h;
    if (!stored.isNull()) {
        h.store(QStringLiteral("priority"), stored);
    }
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.player().transport().engine().SetPriority(2);
    h.start();
    QCOMPARE(h.player().transport().engine().Priority(), priority);
    QCOMPARE(h.program->preferences().txtpriority->text(), stored.isNull() ? QStringLiteral("Error") : stored);
    if (stored == QLatin1String("Normal")) {
        // The text matches no option: the design-time choice stays and the stored text is left alone.
        QVERIFY(h.program->preferences().optHighest->isChecked());
        QCOMPARE(h.stored(QStringLiteral("priority")), QStringLiteral("Normal"));
    }
    QVERIFY(!h.program->preferences().isVisible());
}

// The main window shows as the stored settings leave it before anything it does not need is made: the preferences
// and playlist windows, the tray icon and the last playlist's song come once it has been drawn, and change nothing
// of what it shows.
void TestStartup::mainWindowComesFirst()
{
    Harness h;
    h.store(QStringLiteral("VUcolor"), QStringLiteral("Yellow"));
    h.store(QStringLiteral("FColor"), QStringLiteral("Green"));
    h.store(QStringLiteral("Display"), QStringLiteral("False"));
    h.program->settings().write(stored::OllCust, 35);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    const QString song = fixtures::path(QStringLiteral("short_b_880.mp3"));
    h.store(QStringLiteral("String Value2"), writeM3u(h.dir, {song}));

    bool started = false;
    StartProgram(*h.program, [&started] { started = true; });
    Player &p = h.player();
    const auto firstLook = [&p] {
        QVERIFY(p.isVisible());
        QCOMPARE(p.levelTrace->color(), Yellow);
        QCOMPARE(p.totalTime->palette().color(QPalette::WindowText), Green);
        QCOMPARE(textColour(p.titleStrip), Green);
        QVERIFY(p.randomModeKey->isShown() && !p.envelopeModeKey->isShown());
        QVERIFY(p.HiTime2.Enabled() && !p.HiTime1.Enabled());
        QCOMPARE(p.HiTime2.Interval(), 35);
        QCOMPARE(p.intervalLabel->text(), QStringLiteral("35"));
    };
    firstLook();
    if (QTest::currentTestFailed()) {
        return;
    }
    const QRect shownAt = p.geometry();
    QVERIFY(shownAt != QRect(QPoint(0, 0), p.size()));
    QVERIFY(!h.program->hasPreferences());
    QVERIFY(!p.trayIcon());
    QVERIFY(h.program->transport().CurrentFile.isEmpty());

    QTRY_VERIFY(started);
    firstLook();
    QCOMPARE(p.geometry(), shownAt);
    // The preferences are loaded and applied; their window is not made until something shows it.
    QVERIFY(h.program->hasPreferences() && !h.program->preferencesShown());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget *window) { return window->objectName() == QLatin1String("Preferences"); }));
    QVERIFY(h.program->playlistWindow().isVisible());
    QCOMPARE(h.program->playlistWindow().pos(), QPoint(p.x(), p.y() + p.height()));
    QVERIFY(p.trayIcon());
    QCOMPARE(h.program->transport().CurrentFile, song);
    p.transport().engine().Stop();
}

void TestStartup::storedColoursReachTheirWindows()
{
    Harness h;
    h.store(QStringLiteral("VUcolor"), QStringLiteral("Yellow"));
    h.store(QStringLiteral("PColor"), QStringLiteral("Blue"));
    h.store(QStringLiteral("SPColor"), QStringLiteral("Purple"));
    h.store(QStringLiteral("FColor"), QStringLiteral("Green"));
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    Player &p = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    QCOMPARE(p.levelTrace->color(), Yellow);
    // Blue as the skin draws it on the lists' black: a lighter blue.
    QCOMPARE(textColour(list.List2), LegibleOnDark(Blue));
    QCOMPARE(textColour(list.List3), Purple);
    QCOMPARE(p.totalTime->palette().color(QPalette::WindowText), Green);
    QCOMPARE(textColour(p.titleStrip), Green);
    QCOMPARE(p.toolsKey->foregroundColor(), Green);
}

void TestStartup::levelDisplayFromStore_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("ollCust"); // -1: nothing stored
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("interval1");
    QTest::addColumn<int>("interval2");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("flat");

    // Before the start the test gives both timers 40 ms, so that an interval left alone shows.
    QTest::newRow("7 is no interval: timers keep theirs")
        << QString() << 7 << true << 40 << 40 << QStringLiteral("7") << false;
    QTest::newRow("0 runs the timer at 0 and lays the trace flat")
        << QString() << 0 << true << 0 << 40 << QStringLiteral("0") << true;
    QTest::newRow("envelope mode at 30") << QStringLiteral("False") << 30 << false << 40 << 30 << QStringLiteral("30")
                                         << false;
    QTest::newRow("envelope mode, nothing stored: 15")
        << QStringLiteral("False") << -1 << false << 40 << 15 << QStringLiteral("15") << false;
    QTest::newRow("any text but True is envelope mode")
        << QStringLiteral("true") << 50 << false << 40 << 50 << QStringLiteral("50") << false;
}

void TestStartup::levelDisplayFromStore()
{
    QFETCH(QString, display);
    QFETCH(int, ollCust);
    QFETCH(bool, random);
    QFETCH(int, interval1);
    QFETCH(int, interval2);
    QFETCH(QString, shown);
    QFETCH(bool, flat);

    Harness h;
    if (!display.isNull()) {
        h.store(QStringLiteral("Display"), display);
    }
    if (ollCust >= 0) {
        h.program->settings().WriteSettingNumber(Root, QStringLiteral("Oll Cust"), ollCust);
    }
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    Player &p = h.player();
    p.HiTime1.SetInterval(40);
    p.HiTime2.SetInterval(40);
    h.start();

    QCOMPARE(p.envelopeModeKey->isShown(), random);
    QCOMPARE(p.randomModeKey->isShown(), !random);
    QCOMPARE(p.HiTime1.Enabled(), random);
    QCOMPARE(p.HiTime2.Enabled(), !random);
    QCOMPARE(p.HiTime1.Interval(), interval1);
    QCOMPARE(p.HiTime2.Interval(), interval2);
    QCOMPARE(p.intervalLabel->text(), shown);
    if (flat) {
        for (int line = 1; line <= 29; ++line) {
            QCOMPARE(p.levelTrace->segmentY1(line), 195);
            QCOMPARE(p.levelTrace->segmentY2(line), 195);
        }
    }
}

void TestStartup::resumesTheStoredPlaylist()
{
    Harness h;
    const QString first = fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128.mp3"));
    const QString second = fixtures::path(QStringLiteral("short_b_880.mp3"));
    const QString playlist = writeM3u(h.dir, {first, second});
    h.store(QStringLiteral("String Value2"), playlist);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();

    Player &p = h.player();
    PlaylistModel &model = h.program->playlist();
    QCOMPARE(h.program->PlaylistFile, playlist);
    QCOMPARE(model.count(PlaylistModel::Pair::Normal), 2);
    QCOMPARE(model.songAt(PlaylistModel::Pair::Normal, 0)->name(), QStringLiteral("tone440_stereo_44100_cbr128.mp3"));
    QCOMPARE(h.program->transport().CurrentFile, first);
    QCOMPARE(model.PlayIndex, qint16(1));
    QVERIFY(!p.playKey->isShown());
    // The first song plays: its time moves with the clock, and its tone reaches the output.
    QVERIFY(h.playOn(300ms));
    QVERIFY(p.transport().engine().SongPosition() > 200);
    const FakeServer::Summary out = h.sound->server.summary();
    QCOMPARE(out.starts, 1);
    QCOMPARE(out.titles.back(), QStringLiteral("tone440_stereo_44100_cbr128.mp3"));
    QVERIFY(out.soundingFrames > 0);
    QVERIFY(!h.program->preferences().isVisible());
    p.transport().engine().Stop();
}

void TestStartup::resumesNothing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("Error written at the last exit") << QStringLiteral("Error");
    QTest::newRow("empty text") << QString(QStringLiteral(""));
    QTest::newRow("a playlist that is gone") << QStringLiteral("/nonexistent/velloro/gone.m3u");
}

void TestStartup::resumesNothing()
{
    QFETCH(QString, stored);
    Harness h;
    h.store(QStringLiteral("String Value2"), stored);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    QCOMPARE(h.program->PlaylistFile, stored);
    QCOMPARE(h.program->playlist().count(PlaylistModel::Pair::Normal), 0);
    QVERIFY(h.program->transport().CurrentFile.isEmpty());
    QVERIFY(h.player().playKey->isShown());
    QVERIFY(h.messages->texts.isEmpty());
}

void TestStartup::longPathsSurviveARun_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("300 characters") << 300;
    QTest::newRow("4,000 characters") << 4000;
}

// A playlist and folders whose paths are longer than a word-like setting may be: the start resumes them and the
// close image writes each back unchanged, as the settings file holds it once the program is gone.
void TestStartup::longPathsSurviveARun()
{
    QFETCH(int, length);
    Harness h;
    const QString settingsFile = h.dir.filePath(QStringLiteral("settings.reg"));
    const QString folder = deepFolder(h.dir, length - QStringLiteral("/list.m3u").size());
    QVERIFY(!folder.isEmpty());
    const QString playlist = folder + QStringLiteral("/list.m3u");
    QCOMPARE(playlist.size(), length);
    const QString song = fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128.mp3"));
    {
        QFile file(playlist);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(song.toUtf8() + "\r\n") > 0);
    }
    h.store(QStringLiteral("String Value2"), playlist);
    h.store(QStringLiteral("Dir1"), folder);
    h.store(QStringLiteral("File1"), folder);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();

    Player &p = h.player();
    QCOMPARE(h.program->PlaylistFile, playlist);
    QCOMPARE(h.program->playlist().count(PlaylistModel::Pair::Normal), 1);
    QCOMPARE(h.program->transport().CurrentFile, song);
    // The directory panel is never opened: the place start-up restored is what the exit stores.
    const DirectoryPlace &place = h.program->playlistWindow().directoryPlace();
    QCOMPARE(place.dir(), folder);
    QCOMPARE(place.file(), folder);

    QTest::mousePress(p.closeKey, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(p.closeKey, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(h.ends, 1);
    QVERIFY(h.messages->texts.isEmpty());
    QVERIFY(!h.program->playlistWindow().madeDirectoryPanel());
    h.program.reset();

    RecordingMessages messages;
    General store(messages, settingsFile);
    QCOMPARE(store.ReadSettingText(Root, QStringLiteral("String Value2")), playlist);
    QCOMPARE(store.ReadSettingText(Root, QStringLiteral("Dir1")), folder);
    QCOMPARE(store.ReadSettingText(Root, QStringLiteral("File1")), folder);
}

void TestStartup::directoryPanelIsRestored()
{
    Harness h;
    QTemporaryDir folders;
    QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("dir")));
    QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("files")));
    const QString dir = folders.filePath(QStringLiteral("dir"));
    const QString files = folders.filePath(QStringLiteral("files"));
    // No "Drive1": "Error" is handed to the drive list, which cannot take it, and the step is skipped.
    h.store(QStringLiteral("Dir1"), dir);
    h.store(QStringLiteral("File1"), files);
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    // The panel is made when it is first used, at the place start-up restored; its lists show that place.
    QVERIFY(!h.program->playlistWindow().madeDirectoryPanel());
    QCOMPARE(h.program->playlistWindow().directoryPlace().dir(), dir);
    DirectoryPanel *panel = h.program->directoryPanel();
    QVERIFY(panel);
    QCOMPARE(panel->Dir1->path(), dir);
    QCOMPARE(panel->File1->path(), files);
    QCOMPARE(panel->dirPath(), dir);
    QCOMPARE(panel->filePath(), files);
    QVERIFY(!panel->drive().isEmpty());
    QVERIFY(h.messages->texts.isEmpty());
}

// Each step of the load sequence fails in turn: a failure among the first eight ends the sequence there, one
// among the last three is passed over alone. Every step leaves a mark of its own to tell whether it ran.
void TestStartup::failingStep_data()
{
    QTest::addColumn<int>("failing");
    for (int step = 1; step <= 11; ++step) {
        QTest::addRow("step %d", step) << step;
    }
}

void TestStartup::failingStep()
{
    QFETCH(int, failing);
    Harness h;
    QTemporaryDir folders;
    QVERIFY(QDir(folders.path()).mkpath(QStringLiteral("dir")));
    const QString dir = folders.filePath(QStringLiteral("dir"));
    const QString playlist = writeM3u(h.dir, {fixtures::path(QStringLiteral("short_b_880.mp3"))});
    h.store(QStringLiteral("Display"), QStringLiteral("False"));
    h.program->settings().write(stored::OllCust, 35);
    h.store(QStringLiteral("Dir1"), dir);
    h.store(QStringLiteral("String Value2"), playlist);

    Player &p = h.player();
    h.program->Trace.DisplayPhase = 7;
    h.program->transport().SavedVolume = 9;
    const QRect placed = p.geometry();

    LoadSteps steps = ProgramLoadSteps(*h.program);
    QCOMPARE(steps.leading.size(), std::size_t(8));
    QCOMPARE(steps.trailing.size(), std::size_t(3));
    LoadStep &step = failing <= 8 ? steps.leading[std::size_t(failing - 1)] : steps.trailing[std::size_t(failing - 9)];
    step.run = [] { return false; };
    const LoadOutcome outcome = RunLoadSteps(steps);
    QCOMPARE(outcome.setUp, failing > 8);
    // Nothing is stored for Drive1 and File1, and the panel cannot take "Error": that step fails on its own too.
    QStringList failed{step.name};
    if (failing > 9) {
        failed.prepend(QStringLiteral("directory panel"));
    }
    QCOMPARE(outcome.failed, failed);

    const auto ran = [failing](int s) { return failing <= 8 ? s < failing : s != failing; };
    QCOMPARE(h.program->Trace.DisplayPhase == 0, ran(1));
    QCOMPARE(p.randomModeKey->isShown(), ran(2));
    QCOMPARE(h.program->hasPreferences(), ran(3));
    QCOMPARE(p.intervalLabel->text() == QStringLiteral("35"), ran(4));
    QCOMPARE(p.geometry() != placed, ran(5));
    QCOMPARE(h.program->playlistWindow().isVisible(), ran(6));
    QCOMPARE(p.trayIcon() != nullptr, ran(7));
    QCOMPARE(h.program->transport().SavedVolume == 0, ran(8));
    const DirectoryPanel *panel = h.program->directoryPanel();
    QCOMPARE(panel && panel->dirPath() == dir, ran(9));
    QCOMPARE(h.program->PlaylistFile == playlist, ran(10));
    QCOMPARE(h.program->transport().CurrentFile.isEmpty(), !ran(10));
    QCOMPARE(h.program->hasPreferences() && h.program->preferences().isVisible(), ran(11));
    QVERIFY(h.messages->texts.isEmpty());
    p.transport().engine().Stop();
}

// Quiet by default; switched on, the start-up's failures name themselves. A drive that is gone is passed over
// while the folder beside it is restored.
void TestStartup::failedStepsAreLoggedWhenSwitchedOn()
{
    QVERIFY(!lcApp().isWarningEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.app.warning=true"));
    Harness h;
    QTemporaryDir folders;
    h.store(QStringLiteral("Drive1"), QStringLiteral("/nonexistent/velloro"));
    h.store(QStringLiteral("Dir1"), folders.path());
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("drive.*/nonexistent/velloro.*cannot be selected")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("start-up passed over.*directory panel")));
    h.start();
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(h.program->directoryPanel()->dirPath(), folders.path());
    QVERIFY(h.messages->texts.isEmpty());
}

void TestStartup::noTrayWhereTheDesktopHasNone()
{
    Harness h(false);
    h.start();
    QVERIFY(!h.player().trayIcon());
    // The rest of the start went on.
    QVERIFY(h.program->playlistWindow().isVisible());
    QVERIFY(h.program->preferences().isVisible());
}

void TestStartup::startPlace_data()
{
    QTest::addColumn<bool>("defaultDensity");
    QTest::addColumn<QSize>("screen"); // twips
    QTest::addColumn<QSize>("window"); // twips
    QTest::addColumn<TwipPlace>("place");

    QTest::newRow("96 dpi, 1280 x 800") << true << QSize(19200, 12000) << QSize(4050, 1935)
                                        << TwipPlace{7575, 3232, 4050, 1935};
    QTest::newRow("96 dpi, 640 x 480") << true << QSize(9600, 7200) << QSize(4050, 1935)
                                       << TwipPlace{2775, 832, 4050, 1935};
    QTest::newRow("96 dpi, a screen so low the window starts above it")
        << true << QSize(9600, 4800) << QSize(4050, 1935) << TwipPlace{2775, -368, 4050, 1935};
    QTest::newRow("120 dpi: the alternative size and lift, whatever the size before")
        << false << QSize(19200, 12000) << QSize(4050, 1935) << TwipPlace{7980, 3726, 3240, 1548};
}

void TestStartup::startPlace()
{
    QFETCH(bool, defaultDensity);
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(TwipPlace, place);
    QCOMPARE(PlayerStartPlace(defaultDensity, screen.width(), screen.height(), window.width(), window.height()), place);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
