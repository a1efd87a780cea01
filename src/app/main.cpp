#include "app/Program.h"
#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Docking and snapping the windows need absolute window positions, which Wayland does not give: run
    // through XWayland unless the user chose a platform.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/velloro.svg")));

    Program program;
    StartProgram(program);
    return app.exec();
}
