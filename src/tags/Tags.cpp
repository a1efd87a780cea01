#include "tags/Tags.h"

#include "app/Program.h"

Tags::Tags(Program &program) : QWidget(nullptr), program_(program)
{
    setObjectName(QStringLiteral("Tags"));
    setWindowTitle(QStringLiteral("Tag Info"));
}
