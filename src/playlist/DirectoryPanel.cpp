#include "playlist/DirectoryPanel.h"

#include "app/Program.h"

DirectoryPanel::DirectoryPanel(Program &program, QWidget *parent) : QWidget(parent), program_(program)
{
    setObjectName(QStringLiteral("Frame1"));
    hide();
}
