#include "playback/About.h"

#include "app/Program.h"

About::About(Program &program) : QWidget(nullptr), program_(program)
{
    setObjectName(QStringLiteral("About"));
}
