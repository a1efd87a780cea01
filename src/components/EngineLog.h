#pragma once

#include <QLoggingCategory>

// The playback engine's log: what it survives without telling the user (a sound server that refuses or goes
// away, a song that ends early, a library that cannot be loaded) and which output plays the sound. Its warnings
// reach standard error by default; the rest shows when enabled, for example with
// QT_LOGGING_RULES="velloro.engine*=true", and QT_LOGGING_RULES="velloro.engine.warning=false" silences it.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
