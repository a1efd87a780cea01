#pragma once

#include <QLoggingCategory>

// The settings store's log: values that could not be stored or read, a settings file kept aside. Its warnings reach
// standard error by default; the rest shows when switched on, for example with
// QT_LOGGING_RULES="velloro.settings*=true" (or "velloro.*=true" for every part of the program), and
// "velloro.settings.warning=false" silences it.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
