// What the built program writes to standard error by itself: the warnings of the engine and of the settings store,
// so that a user who starts it from a terminal sees why it is silent or forgets its settings; the other parts stay
// quiet unless switched on, and QT_LOGGING_RULES switches either way.
//
// The program runs with its settings in a place it cannot write, and with a file that is no library first on the
// library path under the MP3 decoder's name, so the song it is given cannot open.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace
{

const QString SettingsLine = QStringLiteral("velloro.settings: cannot store");
const QString EngineLine = QStringLiteral("velloro.engine: a library the program needs cannot be loaded");
const QString PlaybackLine = QStringLiteral("velloro.playback: cannot play");

} // namespace

class TestLogDefaults : public QObject
{
    Q_OBJECT

private slots:
    void warningsOnStandardError_data();
    void warningsOnStandardError();
};

void TestLogDefaults::warningsOnStandardError_data()
{
    QTest::addColumn<QString>("rules");
    // A line that comes once the song has failed: the program is waited for until it shows.
    QTest::addColumn<QString>("waitFor");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("engine");
    QTest::addColumn<bool>("playback");

    QTest::newRow("by default") << QString() << EngineLine << true << true << false;
    QTest::newRow("another part switched on")
        << QStringLiteral("velloro.playback.warning=true") << PlaybackLine << true << true << true;
    QTest::newRow("engine and settings switched off")
        << QStringLiteral("velloro.engine.warning=false;velloro.settings.warning=false;velloro.playback.warning=true")
        << PlaybackLine << false << false << true;
}

void TestLogDefaults::warningsOnStandardError()
{
    QFETCH(QString, rules);
    QFETCH(QString, waitFor);
    QFETCH(bool, settings);
    QFETCH(bool, engine);
    QFETCH(bool, playback);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELLORO_SETTINGS"), QStringLiteral("/proc/velloro/settings.reg"));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(VELLORO_UNLOADABLE_LIBRARIES));
    // No session bus: this copy runs on its own whatever else runs.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELLORO_PROGRAM), {QStringLiteral(VELLORO_SONG)});
    QVERIFY(program.waitForStarted());
    QString errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromLocal8Bit(program.readAllStandardError())).contains(waitFor),
                             60000);
    // The ordinary exit: what the failed song made the program write is written by then.
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(30000));
    errors += QString::fromLocal8Bit(program.readAllStandardError());

    QVERIFY2(errors.contains(SettingsLine) == settings, qPrintable(errors));
    QVERIFY2(errors.contains(EngineLine) == engine, qPrintable(errors));
    QVERIFY2(errors.contains(PlaybackLine) == playback, qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestLogDefaults)
#include "tst_logdefaults.moc"
