#pragma once

#include <QLoggingCategory>

// The playback log: songs that would not start. Quiet in a normal run: warnings show only when switched on, for example
// with QT_LOGGING_RULES="velloro.playback.warning=true" (or "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
