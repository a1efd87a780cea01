// The transport controls of the command line ("velloro --next", the desktop entry's actions): the built program
// started with a control acts on the copy that runs on the test desktop's session bus, as that copy's own buttons
// would, and ends; with no copy running it says so and fails.

#include "AppHarness.h"

#include "app/CommandLine.h"
#include "app/Mpris.h"
#include "app/SingleInstance.h"
#include "base/SkinImage.h"
#include "support/DesktopRig.h"
#include "support/Fixtures.h"

#include <QDBusConnection>
#include <QProcess>

namespace
{

struct Run {
    int exitCode = -1;
    QString errors;
};

// Runs the built program with these arguments while this test goes on answering the bus.
Run runProgram(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A control needs no display: the program must not reach for one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELLORO_PROGRAM), arguments);
    Run run;
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

// Songs long enough that none ends, and starts the next by itself, while the test runs.
const char *const First = "tone440_stereo_44100_cbr128_60s.mp3";
const char *const Second = "tone440_stereo_44100_cbr128_long.mp3";

// The running copy as main makes it: the name that later starts find, and the media-player interface. It plays on
// the fake sound.
struct RunningCopy : AppHarness {
    RunningCopy() : AppHarness(true, Sound::Fake) {}

    MprisService mpris{*program};
    SingleInstance instance;

    void start()
    {
        store(QStringLiteral("Check"), QStringLiteral("True"));
        AppHarness::start();
        const QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "no session bus on the test desktop");
        QCOMPARE(instance.claim(bus, {}), SingleInstance::Outcome::First);
        QVERIFY(mpris.registerOn(bus));
    }

    QString status() const { return mpris::StatusText(mpris.status()); }
};

} // namespace

class TestRemoteControl : public QObject
{
    Q_OBJECT

private slots:
    void noRunningCopy_data()
    {
        QTest::addColumn<QString>("option");
        for (const commandline::ControlOption &control : commandline::Controls)
            QTest::newRow(control.option) << QStringLiteral("--") + QLatin1String(control.option);
    }
    void noRunningCopy()
    {
        QFETCH(QString, option);
        const Run run = runProgram({option});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("velloro: Velloro is not running")), qPrintable(run.errors));
    }

    // Each control, in a sequence where each one's effect shows: the state the media-player interface reports,
    // the song playing, and the Player's images as after a click.
    void eachControlActsOnTheRunningCopy()
    {
        RunningCopy copy;
        copy.start();
        // Three entries: the index after the second song does not wrap to the first entry.
        for (const char *song : {First, Second, First})
            copy.model().AddSong(fixture(song));
        Player &player = copy.player();
        const auto control = [](const char *option) {
            const Run run = runProgram({QString::fromLatin1(option)});
            QVERIFY2(run.exitCode == 0, qPrintable(QString::fromLatin1(option) + QLatin1Char(' ') + run.errors));
        };

        control("--play");
        QTRY_COMPARE(copy.status(), QStringLiteral("Playing"));
        QCOMPARE(copy.program->transport().CurrentFile, fixture(First));
        const int atFirst = copy.model().PlayIndex;
        QVERIFY(player.pauseKey->isShown() && !player.playKey->isShown());

        control("--pause");
        QTRY_COMPARE(copy.status(), QStringLiteral("Paused"));
        QVERIFY(player.resumeKey->isShown());

        control("--play-pause");
        QTRY_COMPARE(copy.status(), QStringLiteral("Playing"));
        control("--play-pause");
        QTRY_COMPARE(copy.status(), QStringLiteral("Paused"));
        control("--play");
        QTRY_COMPARE(copy.status(), QStringLiteral("Playing"));

        control("--next");
        QTRY_COMPARE(copy.program->transport().CurrentFile, fixture(Second));
        // As the Player's Previous button, whose steps through the list tst_player covers: back to the first.
        control("--previous");
        QTRY_COMPARE(copy.model().PlayIndex, atFirst);
        QCOMPARE(copy.program->transport().CurrentFile, fixture(First));
        QTRY_COMPARE(copy.status(), QStringLiteral("Playing"));
        control("--next");
        QTRY_COMPARE(copy.program->transport().CurrentFile, fixture(Second));

        control("--stop");
        QTRY_COMPARE(copy.status(), QStringLiteral("Stopped"));
        QVERIFY(player.playKey->isShown() && !player.stopKey->isShown());
        // Nothing of the controls reached the playlist.
        QCOMPARE(copy.model().count(PlaylistModel::Pair::Normal), 3);
    }
};

VELLORO_DESKTOP_MAIN(TestRemoteControl)
#include "tst_remotecontrol.moc"
