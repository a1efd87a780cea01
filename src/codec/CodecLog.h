#pragma once

#include <QLoggingCategory>

// The encoder/decoder window's log: jobs that failed. Quiet in a normal run: warnings show only when switched on, for
// example with QT_LOGGING_RULES="velloro.codec.warning=true" (or "velloro.*=true" for every part of the program).
Q_DECLARE_LOGGING_CATEGORY(lcCodec)
