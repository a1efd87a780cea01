#include "app/DisplayConnection.h"
#include "app/Program.h"
#include "app/Skin.h"
#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    ChooseDisplayConnection();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));
    QApplication::setWindowIcon(ProgramIcon());

    Program program;
    StartProgram(program);
    return app.exec();
}
