// The ends that come from outside: SIGTERM, SIGINT and SIGHUP run the ordinary exit ("Exit Velloro"), saving
// included, in the built program and in a program driven here, where a conversion that was running removes its
// partial file as the program ends; before the start-up has loaded anything an end saves nothing; the session
// manager's save request saves and leaves the program running.

#include "AppHarness.h"

#include "app/ExitRequests.h"
#include "base/SkinImage.h"
#include "codec/frmDecoder.h"
#include "playlist/DirectoryPanel.h"
#include "settings/General.h"
#include "support/Fixtures.h"
#include "support/ProgramDoubles.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>

#include <csignal>
#include <sys/types.h>

namespace
{

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether the process has mapped a library whose file name holds `name`: the engine opens libmpg123 when the
// first song opens, which the start-up's playlist does last.
bool mapped(qint64 pid, const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestExitSignals : public QObject
{
    Q_OBJECT

private slots:
    // The built program, started with a playlist, ends on the signal through its exit, which stores the playlist
    // for the next start.
    void programSavesOnTheSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void programSavesOnTheSignal()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("settings.reg"));
        const QString playlist = dir.filePath(QStringLiteral("evening.m3u"));
        {
            QFile list(playlist);
            QVERIFY(list.open(QIODevice::WriteOnly));
            list.write(QFile::encodeName(fixture("tone440_stereo_44100_cbr128_60s.mp3")) + "\n");
            RecordingMessages messages;
            General store(messages, settings);
            store.WriteSettingText(Root, QStringLiteral("Check"), QStringLiteral("True"));
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLORO_SETTINGS"), settings);
        environment.insert(QStringLiteral("HOME"), dir.path());
        // No session bus: this copy runs on its own whatever else runs.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELLORO_PROGRAM), {playlist});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(mapped(program.processId(), "libmpg123.so"), 60000);

        QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        RecordingMessages messages;
        General store(messages, settings);
        QCOMPARE(store.ReadSettingText(Root, QStringLiteral("String Value2")), playlist);
    }

    // As main wires it: the signal runs "Exit Velloro", which saves and ends; the conversion that ran leaves its
    // partial file until the program goes, and then nothing of it is left.
    void conversionEndedBySignalLeavesNothing()
    {
        AppHarness h;
        ExitRequests exits(*h.program);
        h.store(QStringLiteral("Check"), QStringLiteral("True"));
        h.start();
        exits.startedUp();
        h.program->PlaylistFile = h.writePlaylist({fixture("tone1000_stereo_48000_cbr128.mp3")});

        frmDecoder &decoder = h.program->decoder();
        decoder.show();
        // Encoding four minutes takes the encoder some seconds: the end comes while it runs.
        const QString input = h.dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(fixtures::writeToneWav(input, 240));
        const QStringList before = entries(h.dir.path());
        QTest::mouseClick(decoder.Option1, Qt::LeftButton, {}, QPoint(6, 6));
        h.chooser->answers.enqueue(input);
        click(decoder.picWav);
        QCOMPARE(decoder.List2->count(), 1);
        const QString output = decoder.List2->item(0)->text();
        click(decoder.encode1);
        const auto partial = [&] {
            for (const QString &name : entries(h.dir.path())) {
                if (name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".part")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(partial() && decoder.Mp3Enc1.IsRunning(), 10000);

        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        QTRY_COMPARE(h.ends, 1);
        QCOMPARE(h.stored(QStringLiteral("String Value2")), h.program->PlaylistFile);
        // The end has come; the program's objects go, as when main returns.
        h.program.reset();
        QVERIFY(!QFileInfo::exists(output));
        QCOMPARE(entries(h.dir.path()), before);
    }

    // Before the load sequence has run, the end saves nothing: the state it would save has not been read yet.
    void signalDuringStartUpSavesNothing()
    {
        AppHarness h;
        ExitRequests exits(*h.program);
        h.program->PlaylistFile.clear();
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        QTRY_COMPARE(h.ends, 1);
        QCOMPARE(h.stored(QStringLiteral("String Value2")), QStringLiteral("Error"));
    }

    // The session manager's save request stores what the exit stores and leaves the program as it was.
    void sessionSaveRequestSaves()
    {
        AppHarness h;
        ExitRequests exits(*h.program);
        h.store(QStringLiteral("Check"), QStringLiteral("True"));
        h.start();
        exits.startedUp();
        h.program->PlaylistFile = QStringLiteral("/music/lists/evening.m3u");
        exits.saveForSessionEnd();
        QCOMPARE(h.stored(QStringLiteral("String Value2")), QStringLiteral("/music/lists/evening.m3u"));
        QCOMPARE(h.stored(QStringLiteral("Dir1")), h.program->directoryPanel()->dirPath());
        QVERIFY(h.player().closeKey->isShown());
        QVERIFY(h.player().isVisible());
        QCOMPARE(h.ends, 0);
    }
};

QTEST_MAIN(TestExitSignals)
#include "tst_exitsignals.moc"
