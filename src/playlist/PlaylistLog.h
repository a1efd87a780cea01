#pragma once

#include <QLoggingCategory>

// The playlist's log: playlist files and folders that could not be read or written. Quiet in a normal run: warnings
// show only when switched on, for example with QT_LOGGING_RULES="velloro.playlist.warning=true" (or "velloro.*=true"
// for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcPlaylist)
