#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace commandline
{

namespace
{

// The toolkit's own options (QGuiApplication, QApplication and the X platform), which it takes out of the
// arguments when it starts. Those of the first list take a value, as the next argument or after "=".
const QStringList ToolkitOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("name"),
    QStringLiteral("title"),
    QStringLiteral("visual"),
};
const QStringList ToolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("sync"),
    QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("qmljsdebugger"),
};

// The arguments without the toolkit's options and their values. Nothing after "--" is an option.
QStringList WithoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept << argument;
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0)
            name.truncate(equals);
        if (ToolkitFlags.contains(name))
            continue;
        if (ToolkitOptionsWithValue.contains(name)) {
            if (equals < 0)
                ++i; // its value
            continue;
        }
        kept << argument;
    }
    return kept;
}

QString wrong(const QString &what)
{
    return QStringLiteral("velloro: %1\nTry 'velloro --help' for more information.\n").arg(what);
}

} // namespace

const ControlOption &OptionOf(Control control)
{
    for (const ControlOption &option : Controls) {
        if (option.control == control)
            return option;
    }
    return Controls[0];
}

Request Read(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    // "-play" reads as "--play", as the toolkit's own "-platform" does; "-h" and "-v" stay single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Velloro plays MP3 files and playlists (M3U, PLS).\n"
                                                    "Files given to a second start go to the running copy."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(versionOption);
    for (const ControlOption &control : Controls)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(control.option), QString::fromLatin1(control.description)));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("MP3 files to play, or one playlist to load."),
                                 QStringLiteral("[files...]"));

    Request request;
    const bool parsed = parser.parse(WithoutToolkitOptions(arguments));
    // Asked for help, the program gives it whatever else the line holds.
    if (parser.isSet(help)) {
        request.action = Request::Action::Help;
        // The usage line names the program as it is called from the menu and the shell, whatever its path.
        request.text =
            QStringLiteral("Usage: velloro [options] [files...]\n") + parser.helpText().section(QLatin1Char('\n'), 1);
        return request;
    }
    if (!parsed) {
        request.action = Request::Action::Wrong;
        request.text = wrong(parser.errorText());
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.action = Request::Action::Version;
        request.text = QStringLiteral("velloro %1\n").arg(version);
        return request;
    }

    QStringList controls;
    for (const ControlOption &control : Controls) {
        if (parser.isSet(QString::fromLatin1(control.option))) {
            controls << QStringLiteral("--") + QLatin1String(control.option);
            request.control = control.control;
        }
    }
    request.files = parser.positionalArguments();
    if (controls.isEmpty())
        return request;
    if (controls.size() > 1) {
        request.action = Request::Action::Wrong;
        request.text = wrong(QStringLiteral("one control at a time: %1").arg(controls.join(QLatin1Char(' '))));
    } else if (!request.files.isEmpty()) {
        request.action = Request::Action::Wrong;
        request.text = wrong(QStringLiteral("%1 takes no files").arg(controls.constFirst()));
    } else {
        request.action = Request::Action::Control;
    }
    return request;
}

} // namespace commandline
