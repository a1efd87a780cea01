/*
 * Turns requests to end from outside the windows into the program's exits. End signals reach
 * endRequested through ExitSignals' requested signal. Before startedUp() is called they end the
 * program at once; after it they trigger the Tools menu's exit. The session manager's commit-data
 * request saves the playlist setting and directory panel without ending anything.
 */
#include "app/ExitRequests.h"

#include "app/AppLog.h"
#include "app/ExitSaving.h"
#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <cstring>

ExitRequests::ExitRequests(Program &program, QObject *parent) : QObject(parent), program_(program)
{
    connect(&signals_, &ExitSignals::requested, this, &ExitRequests::endRequested);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // A direct connection, so the saving is done within the request's emission, before the
        // session manager's handling of it goes on.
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
    exits::SavePlaylistSetting(program_);
    exits::SaveDirectoryPanel(program_);
    // Saving shows the close image pressed; the program goes on if the session does.
    program_.player().closeKey->setShown(true);
}
