#pragma once

#include <QLoggingCategory>

// The compact window's log. Quiet in a normal run: warnings show only when switched on, for example with
// QT_LOGGING_RULES="velloro.shade.warning=true" (or "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcShade)
