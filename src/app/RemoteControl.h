#pragma once

#include "app/CommandLine.h"

#include <QDBusConnection>
#include <QString>

// Sends a transport control ("velloro --next", a desktop action) to the copy of the program that runs in this
// session: the one that holds the program's name on the session bus (SingleInstance), through its media-player
// interface, which does what the Player's own button does.
//
// Returns an empty text when the copy took the control, else what went wrong: no session bus, no copy
// running, or the copy's own error. A copy that is still starting takes the control once its media-player
// interface is up; one that does not answer within `waitMs` counts as not running.
QString SendControl(QDBusConnection bus, commandline::Control control, int waitMs = 10000);
