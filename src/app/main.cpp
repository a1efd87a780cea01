#include "app/CommandLine.h"
#include "app/DisplayConnection.h"
#include "app/ExitRequests.h"
#include "app/FontList.h"
#include "app/Mpris.h"
#include "app/OpenWith.h"
#include "app/Program.h"
#include "app/RemoteControl.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TrayMessage.h"
#include "base/Skin.h"
#include "core/FileName.h"
#include "playback/Player.h"
#include "playlist/OutsideFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>
#include <QScopeGuard>

#include <cstdio>
#include <filesystem>
#include <malloc.h>

namespace
{

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Sends the control of "velloro --next" (and the like) to the running copy; no window is made.
int sendControl(int argc, char *argv[], commandline::Control control)
{
    QCoreApplication application(argc, argv);
    const QString error = SendControl(QDBusConnection::sessionBus(), control);
    if (error.isEmpty()) {
        return 0;
    }
    print(stderr, QStringLiteral("velloro: %1\n").arg(error));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is read before anything of the toolkit exists: help, version and the controls of the
    // running copy need no display.
    // By their bytes: a file name that is not UTF-8 keeps them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << filename::decode(argv[i]);
    }
    const commandline::Request request = commandline::Read(arguments, QStringLiteral(VELLORO_VERSION));
    switch (request.action) {
    case commandline::Request::Action::Help:
    case commandline::Request::Action::Version:
        print(stdout, request.text);
        return 0;
    case commandline::Request::Action::Wrong:
        print(stderr, request.text);
        return commandline::WrongUsage;
    case commandline::Request::Action::Control:
        return sendControl(argc, argv, request.control);
    case commandline::Request::Action::Run:
        break;
    }

    // One heap for all the threads, set before the first of them starts. The program's threads (the font list,
    // the sound engine and server, the X event reader, the session bus) allocate little, and a heap of each
    // thread's own kept 0.1 to 0.2 MiB more resident than the one heap does, in pieces no other thread reuses.
    mallopt(M_ARENA_MAX, 1);
    FontList fonts;
    ChooseDisplayConnection();
    QApplication app(argc, argv);
    // The font thread fills Qt's font database through the application object: it must be done before the object
    // goes, also when this start only hands its files over to a running copy.
    const auto fontsDone = qScopeGuard([&fonts] { fonts.finish(); });
    fonts.applicationReady();
    // The session bus is reached and the program's name asked for while the main window is built: a later start
    // builds the window too, and drops it unseen once the running copy has taken its files.
    SingleInstance instance;
    instance.startClaim([] { return QDBusConnection::sessionBus(); });
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));
    QApplication::setApplicationVersion(QStringLiteral(VELLORO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velloro"));
    QApplication::setWindowIcon(ProgramIcon());

    // Files from the command line ("velloro FILE...", as the desktop entry starts it), by their bytes: Qt's own
    // list of the arguments loses a name that is not UTF-8.
    QStringList files;
    std::error_code noFolder;
    const QString workingFolder = filename::decode(std::filesystem::current_path(noFolder).native());
    for (const QString &argument : request.files) {
        const QString path = outsidefiles::LocalPath(argument, workingFolder);
        if (!path.isEmpty()) {
            files.append(path);
        }
    }

    Program program;
    program.player();
    if (instance.finishClaim(files) == SingleInstance::Outcome::HandedOver) {
        return 0;
    }
    const QDBusConnection bus = instance.bus();
    MprisService mpris(program);
    ExitRequests exits(program);
    const auto handedOver = [&program](const QStringList &paths) {
        if (!paths.isEmpty()) {
            OpenFromOutside(program, paths);
        }
        program.player().TrayMessage(tray::LeftDoubleClick);
    };
    // A later start may hand its files over while this one is still coming up; they wait for it.
    bool startedUp = false;
    QList<QStringList> waiting;
    instance.serve([&](const QStringList &paths) {
        if (startedUp) {
            handedOver(paths);
        } else {
            waiting.append(paths);
        }
    });
    // What the main window does not need comes once it is up: the media-player interface and the files of this
    // start, then whatever later starts handed over meanwhile.
    StartProgram(program, [&] {
        mpris.registerOn(bus);
        if (!files.isEmpty()) {
            OpenFromOutside(program, files);
        }
        startedUp = true;
        exits.startedUp();
        for (const QStringList &paths : std::as_const(waiting)) {
            handedOver(paths);
        }
        waiting.clear();
        // What the start freed (the font configuration's parse, the settings file's text, the playlist read) lies
        // in the heap between what it keeps: its pages go back to the system instead of waiting there.
        malloc_trim(0);
    });
    return app.exec();
}
