#pragma once

#include <QLoggingCategory>

// The log of the helpers every window uses: skin pictures that are missing, window-system queries that went
// unanswered. Quiet in a normal run: warnings show only when switched on, for example with
// QT_LOGGING_RULES="velloro.base.warning=true" (or "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcBase)
