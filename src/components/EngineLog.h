#pragma once

#include <QLoggingCategory>

// The playback engine's log: what it survives without telling the user (a sound server that refuses or goes
// away, a song that ends early) and which output plays the sound. Quiet unless enabled, for example with
// QT_LOGGING_RULES="velloro.engine*=true".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
