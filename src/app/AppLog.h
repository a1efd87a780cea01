#pragma once

#include <QLoggingCategory>

// The program's log: start-up steps that failed, the session bus, a second start and the files it hands over.
// Quiet in a normal run: warnings show only when switched on, for example with
// QT_LOGGING_RULES="velloro.app.warning=true" (or "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcApp)
