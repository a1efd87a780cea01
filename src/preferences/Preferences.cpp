#include "preferences/Preferences.h"

#include "app/Program.h"

Preferences::Preferences(Program &program) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), program_(program)
{
    setObjectName(QStringLiteral("Preferences"));
}
