#pragma once

#include <QLoggingCategory>

// The settings store's log: values that could not be stored or read, a settings file kept aside. Quiet in a normal run:
// warnings show only when switched on, for example with QT_LOGGING_RULES="velloro.settings.warning=true" (or
// "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
