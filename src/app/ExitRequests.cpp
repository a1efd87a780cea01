#include "app/ExitRequests.h"

#include "app/AppLog.h"
#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/ToolsMenu.h"
#include "playback/Player.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <cstring>

ExitRequests::ExitRequests(Program &program, QObject *parent) : QObject(parent), program_(program)
{
    connect(&signals_, &ExitSignals::requested, this, &ExitRequests::endRequested);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &ExitRequests::saveForSessionEnd,
                Qt::DirectConnection);
    }
}

void ExitRequests::endRequested(int signalNumber)
{
    qCInfo(lcApp) << "ending on the signal" << signalNumber << strsignal(signalNumber);
    if (!startedUp_) {
        program_.endProgram();
        return;
    }
    program_.toolsMenu().mnuExitVelloro->trigger();
}

void ExitRequests::saveForSessionEnd()
{
    if (!startedUp_) {
        return;
    }
    Player &player = program_.player();
    player.SavePlaylistSetting();
    player.SaveDirectoryPanel();
    // Saving shows the close image pressed; the program goes on if the session does.
    player.closeKey->setShown(true);
}
