// The program on a Wayland desktop without an X server, a private weston (scripts/private-weston.sh): natively on
// Qt's Wayland platform. This test itself runs on weston natively, as the program does there.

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
#include <QProcess>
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
QString run(const QString &command, const QStringList &arguments)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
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
    void nativeStartWithoutX();
    void nativeWindowsPlay();
};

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
