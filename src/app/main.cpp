#include "app/DisplayConnection.h"
#include "app/Mpris.h"
#include "app/OpenWith.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "base/Skin.h"
#include "app/Startup.h"
#include "app/TrayMessage.h"
#include "playback/Player.h"
#include "playlist/OutsideFiles.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    ChooseDisplayConnection();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));
    QApplication::setDesktopFileName(QStringLiteral("velloro"));
    QApplication::setWindowIcon(ProgramIcon());

    // Files from the command line ("velloro FILE...", as the desktop entry starts it).
    QStringList files;
    const QStringList arguments = QApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        const QString path = outsidefiles::LocalPath(argument, QDir::currentPath());
        if (!path.isEmpty()) {
            files.append(path);
        }
    }

    const QDBusConnection bus = QDBusConnection::sessionBus();
    SingleInstance instance;
    if (instance.claim(bus, files) == SingleInstance::Outcome::HandedOver) {
        return 0;
    }

    Program program;
    StartProgram(program);
    MprisService mpris(program);
    mpris.registerOn(bus);
    instance.serve([&program](const QStringList &paths) {
        if (!paths.isEmpty()) {
            OpenFromOutside(program, paths);
        }
        program.player().TrayMessage(tray::LeftDoubleClick);
    });
    if (!files.isEmpty()) {
        OpenFromOutside(program, files);
    }
    return app.exec();
}
