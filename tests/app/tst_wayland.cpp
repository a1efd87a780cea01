// The program on a Wayland desktop, a private weston (scripts/private-weston.sh): on its Xwayland, as the program
// chooses where there is one, and without an X server natively on Qt's Wayland platform. This test itself runs on
// weston natively, as the program does there.

#include "app/DisplayConnection.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace
{

const QString ProgramFile = QStringLiteral(VELLORO_PROGRAM);

// The environment of a Wayland session without X for the program. No session bus, so that the program runs as a copy of
// its own whatever the other tests run.
QProcessEnvironment session(const QString &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), qEnvironmentVariable("VELLORO_WESTON_WAYLAND"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    environment.insert(QStringLiteral("VELLORO_SETTINGS"), settings);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velloro.*.warning=true"));
    return environment;
}

// Runs a command and returns what it printed; empty when it failed.
QString run(const QString &command, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(command, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The same session with weston's Xwayland beside it, where the program takes the X server.
QProcessEnvironment sessionWithX(const QString &settings)
{
    QProcessEnvironment environment = session(settings);
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("VELLORO_WESTON_DISPLAY"));
    return environment;
}

// The places of a program's windows shown on an X server, by title, as the server has them.
QMap<QString, QRect> shownWindows(qint64 pid, const QProcessEnvironment &x)
{
    QMap<QString, QRect> windows;
    const QString ids = run(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)}, x);
    for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id.trimmed()}, x);
        const auto number = [&info](const QString &label) {
            const int at = info.indexOf(label);
            return at < 0 ? -1 : info.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        };
        const QString title = info.section(QLatin1Char('"'), 1, -2);
        windows.insert(title, QRect(number(QStringLiteral("Absolute upper-left X:")),
                                    number(QStringLiteral("Absolute upper-left Y:")), number(QStringLiteral("Width:")),
                                    number(QStringLiteral("Height:"))));
    }
    return windows;
}

// Ends a started program the ordinary way (SIGTERM runs its exit) and waits for it.
void end(QProcess &program)
{
    if (program.state() == QProcess::NotRunning) {
        return;
    }
    ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(15000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

// Saves a window's own picture as <name>.png in VELLORO_SCREENSHOTS, when that names a folder.
void screenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELLORO_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        QVERIFY(window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void xwaylandStartDocksAndPlaces();
    void nativeStartWithoutX();
    void nativeWindowsPlay();
};

// On weston's Xwayland the program shows the Player centred across the screen and the playlist window docked under
// it, and on a first run Preferences a quarter of the free width from the left, vertically centred: each where the
// program made it. weston 10 left a window that had drawn itself before it became a desktop window at the screen's
// corner (the playlist window in about half of the later starts), so the program is started several times.
void TestWayland::xwaylandStartDocksAndPlaces()
{
    constexpr int Starts = 6;
    const QString player = QStringLiteral("  — Velloro");
    const QString playlist = QStringLiteral("Playlist — Velloro");
    const QString preferences = QStringLiteral("Preferences — Velloro");
    const QRect screen(0, 0, 1280, 800);
    for (int start = 0; start < Starts; ++start) {
        const bool firstRun = start % 2 == 0;
        QTemporaryDir settings;
        const QString file = settings.filePath(QStringLiteral("settings.reg"));
        if (!firstRun) {
            QFile written(file);
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Check\"=\"True\"\n\n");
        }
        const QProcessEnvironment x = sessionWithX(file);
        QProcess program;
        program.setProcessEnvironment(x);
        program.start(ProgramFile, {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        const auto ended = qScopeGuard([&program] { end(program); });

        const int windows = firstRun ? 3 : 2;
        QMap<QString, QRect> shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown = shownWindows(program.processId(), x)).size() == windows, 20000);
        // Each window comes to its place once the compositor has taken it in; a window it left at the corner
        // stays there.
        const auto placed = [&] {
            shown = shownWindows(program.processId(), x);
            const QRect p = shown.value(player), l = shown.value(playlist), f = shown.value(preferences);
            const bool docked =
                qAbs(p.x() - (screen.width() - p.width()) / 2) <= 1 && l.topLeft() == p.bottomLeft() + QPoint(0, 1);
            return docked && (!firstRun || (qAbs(f.x() - (screen.width() - f.width()) / 4) <= 1 &&
                                            qAbs(f.y() - (screen.height() - f.height()) / 2) <= 1));
        };
        const auto where = [&] {
            QStringList places;
            for (auto it = shown.cbegin(); it != shown.cend(); ++it)
                places << QStringLiteral("\"%1\" at %2,%3").arg(it.key()).arg(it->x()).arg(it->y());
            return QStringLiteral("start %1: ").arg(start) + places.join(QStringLiteral("; "));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(placed(), qPrintable(where()), 5000);
    }
}

// A Wayland session with no X server: the built program comes up on Qt's Wayland platform, plays the song it is
// given, says once that the playlist window cannot be docked, and ends normally on SIGTERM.
void TestWayland::nativeStartWithoutX()
{
    QTemporaryDir settings;
    QProcess program;
    program.setProcessEnvironment(session(settings.filePath(QStringLiteral("settings.reg"))));
    program.start(ProgramFile, {fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128.mp3"))});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const auto ended = qScopeGuard([&program] { end(program); });
    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT((log += program.readAllStandardError()).contains("docking needs an X server") ||
                                 program.state() == QProcess::NotRunning,
                             20000);
    // The song reaches the sound server as a stream of the program's.
    QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")})
                                 .contains(QStringLiteral("application.process.id = \"%1\"").arg(program.processId())),
                             20000);
    QCOMPARE(program.state(), QProcess::Running);
    end(program);
    log += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(log.count("docking needs an X server"), 1);
}

// The program's windows on the Wayland platform, here in the test: all shown, and a song plays and its position
// moves on. Their pictures go to the screenshots.
void TestWayland::nativeWindowsPlay()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    TestProgram t({0.5f}, false);
    bool started = false;
    StartProgram(*t.program, [&started] { started = true; });
    QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
    Player &player = t.player();
    frmPlaylist &playlist = t.program->playlistWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QVERIFY(QTest::qWaitForWindowExposed(&playlist));
    QVERIFY(QTest::qWaitForWindowExposed(&t.program->preferences()));

    t.model().AddSong(fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128.mp3")));
    Transport &transport = t.program->transport();
    QVERIFY(transport.Playit());
    QCOMPARE(transport.state(), Transport::State::Playing);
    const QString startTime = player.elapsedTime->text();
    QTRY_VERIFY_WITH_TIMEOUT(transport.engine().SongPosition() > 300, 10000);
    const qint32 position = transport.engine().SongPosition();
    QTRY_VERIFY_WITH_TIMEOUT(transport.engine().SongPosition() > position + 300, 10000);
    QCOMPARE(transport.state(), Transport::State::Playing);
    // The refresh has shown the song.
    QTRY_VERIFY_WITH_TIMEOUT(player.elapsedTime->text() != startTime, 10000);

    screenshot(player, QStringLiteral("wayland-player"));
    screenshot(playlist, QStringLiteral("wayland-playlist"));
    transport.engine().Stop();
}

int main(int argc, char **argv)
{
    const QByteArray wayland = qgetenv("VELLORO_WESTON_WAYLAND");
    if (wayland.isEmpty()) {
        std::fprintf(stderr, "No test compositor: run the tests through scripts/test.sh, or source "
                             "scripts/private-weston.sh and call velloro_weston_start first.\n");
        return 1;
    }
    // A Wayland session without X, as the program sees one, and its own choice of platform for it.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", wayland);
    ChooseDisplayConnection();
    QApplication app(argc, argv);
    TestWayland test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
