// The command line: how it is read (files, help, version, the controls of the running copy, the toolkit's own
// options, mistakes), and the built program answering --help, -h and --version, and refusing a wrong line, where
// there is no display at all.

#include "app/CommandLine.h"

#include <QProcess>
#include <QTest>

using commandline::Control;
using commandline::Request;
using Action = commandline::Request::Action;

// QTest data columns and QFETCH need these metatypes; without them addColumn<Action> and
// addColumn<Control> do not compile.
Q_DECLARE_METATYPE(Request::Action)
Q_DECLARE_METATYPE(commandline::Control)

namespace
{

// The environment of a start with no display: no X server, no Wayland compositor, no platform named.
QProcessEnvironment withoutDisplay()
{
    // Starts from this test's own environment and removes only the three names, so the child keeps
    // everything else (PATH, locale) but finds neither an X server nor a Wayland compositor, nor a
    // platform named for it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// exitCode stays -1 for a run that hung or crashed, so it never equals an expected 0 or
// WrongUsage.
struct Run {
    int exitCode = -1;
    QString out;
    QString errors;
};

Run runProgram(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(VELLORO_PROGRAM), arguments);
    Run run;
    // A child still running after 30 s is killed and reported as the default Run: -1 and empty
    // texts.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1 whatever code the process left, so only a normal exit can pass.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Control>("control");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("says"); // a part of the text printed

        // Puts the program name in front, as main receives its arguments: row("--stop",
        // {"--stop"}, ...) reads {"velloro", "--stop"}. control, files and says default to
        // PlayPause, no files and the empty text, and read() checks control and files only for the
        // actions that carry them.
        const auto row = [](const char *name, const QStringList &arguments, Action action,
                            Control control = Control::PlayPause, const QStringList &files = {},
                            const QString &says = {}) {
            QTest::newRow(name) << (QStringList{QStringLiteral("velloro")} + arguments) << action << control << files
                                << says;
        };
        const QString song = QStringLiteral("/music/a.mp3");
        row("nothing", {}, Action::Run);
        row("files", {song, QStringLiteral("b.m3u")}, Action::Run, Control::PlayPause, {song, QStringLiteral("b.m3u")});
        row("a file that looks like an option, after --", {QStringLiteral("--"), QStringLiteral("-x.mp3")}, Action::Run,
            Control::PlayPause, {QStringLiteral("-x.mp3")});
        row("--help", {QStringLiteral("--help")}, Action::Help, Control::PlayPause, {},
            QStringLiteral("Usage: velloro [options] [files...]"));
        row("-h", {QStringLiteral("-h")}, Action::Help, Control::PlayPause, {}, QStringLiteral("--play-pause"));
        // "--previous" is near the end of the help's control list, so finding it shows the whole
        // help is printed, not the mistake.
        row("help wins over a mistake", {QStringLiteral("--bogus"), QStringLiteral("--help")}, Action::Help,
            Control::PlayPause, {}, QStringLiteral("--previous"));
        row("--version", {QStringLiteral("--version")}, Action::Version, Control::PlayPause, {},
            QStringLiteral("velloro 9.8.7\n"));
        row("-v", {QStringLiteral("-v")}, Action::Version, Control::PlayPause, {}, QStringLiteral("velloro 9.8.7\n"));
        row("--play-pause", {QStringLiteral("--play-pause")}, Action::Control, Control::PlayPause);
        row("--play", {QStringLiteral("--play")}, Action::Control, Control::Play);
        row("--pause", {QStringLiteral("--pause")}, Action::Control, Control::Pause);
        row("--stop", {QStringLiteral("--stop")}, Action::Control, Control::Stop);
        row("--next", {QStringLiteral("--next")}, Action::Control, Control::Next);
        row("--previous", {QStringLiteral("--previous")}, Action::Control, Control::Previous);
        row("single dash", {QStringLiteral("-next")}, Action::Control, Control::Next);
        // The toolkit's options and their values are the toolkit's: not files, not mistakes.
        row("toolkit options",
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--display=:3"),
             QStringLiteral("-session"), QStringLiteral("1a2b_3"), QStringLiteral("-reverse"), song},
            Action::Run, Control::PlayPause, {song});
        // ":0" is the value of -display, so it is neither a file nor a mistake; read as a file it
        // would make this line "a control with files", which is Wrong.
        row("a control after toolkit options",
            {QStringLiteral("-display"), QStringLiteral(":0"), QStringLiteral("--stop")}, Action::Control,
            Control::Stop);
        row("unknown option", {QStringLiteral("--bogus")}, Action::Wrong, Control::PlayPause, {},
            QStringLiteral("Unknown option 'bogus'"));
        row("two controls", {QStringLiteral("--play"), QStringLiteral("--next")}, Action::Wrong, Control::PlayPause, {},
            QStringLiteral("one control at a time: --play --next"));
        row("a control with files", {QStringLiteral("--next"), song}, Action::Wrong, Control::PlayPause, {},
            QStringLiteral("--next takes no files"));
    }

    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(Control, control);
        QFETCH(QStringList, files);
        QFETCH(QString, says);
        // The version is passed in, so the expected text is "velloro 9.8.7\n" whatever version the
        // build carries.
        const Request request = commandline::Read(arguments, QStringLiteral("9.8.7"));
        QCOMPARE(request.action, action);
        if (action == Action::Control)
            QCOMPARE(request.control, control);
        if (action == Action::Run)
            QCOMPARE(request.files, files);
        // Every text contains the empty string, so rows that give no `says` pass here whatever
        // Read wrote.
        QVERIFY2(request.text.contains(says), qPrintable(request.text));
        // Every mistake, whatever its kind, must point the user to the help.
        if (action == Action::Wrong)
            QVERIFY2(request.text.contains(QStringLiteral("velloro --help")), qPrintable(request.text));
    }

    // Every control has its option, its help line and its media-player method, and the help lists them all.
    void controlsAreListed()
    {
        // Help needs no version, so an empty one is given.
        const Request help = commandline::Read({QStringLiteral("velloro"), QStringLiteral("--help")}, {});
        // Walks the Controls table, so a control added there without a help line or a method fails
        // here.
        for (const commandline::ControlOption &option : commandline::Controls) {
            // The trailing space keeps "--play" from matching inside "--play-pause".
            QVERIFY2(help.text.contains(QStringLiteral("--") + QLatin1String(option.option) + QLatin1Char(' ')),
                     option.option);
            QVERIFY(qstrlen(option.method) > 0 && qstrlen(option.description) > 0);
            // OptionOf must find this same row again from its control, so the lookup and the table
            // agree for each entry.
            QCOMPARE(commandline::OptionOf(option.control).option, option.option);
        }
    }

    // The built program prints and ends where no display exists, and exits non-zero on a wrong line.
    void withoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errors");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                                << QStringLiteral("Usage: velloro [options] [files...]") << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << QStringLiteral("--play-pause") << QString();
        // VELLORO_VERSION must be a string literal: it is joined to "velloro " at compile time.
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                                   << QStringLiteral("velloro " VELLORO_VERSION "\n") << QString();
        // The usage mistake goes to standard error with the WrongUsage code; the empty `out` here
        // requires standard output to stay empty.
        QTest::newRow("wrong") << QStringList{QStringLiteral("--bogus")} << commandline::WrongUsage << QString()
                               << QStringLiteral("velloro: Unknown option 'bogus'.");
    }

    void withoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errors);
        const Run run = runProgram(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        // An empty expected `errors` requires the child to print nothing at all on standard error,
        // not merely nothing wrong.
        QVERIFY2(errors.isEmpty() ? run.errors.isEmpty() : run.errors.contains(errors), qPrintable(run.errors));
        if (out.isEmpty())
            QVERIFY(run.out.isEmpty());
    }
};

// The tests themselves need no GUI: only the parser is called in-process, and the display-less
// start happens in the child.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
