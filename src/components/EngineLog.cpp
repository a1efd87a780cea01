#include "components/EngineLog.h"

// Warnings by default: a user who starts the program from a terminal sees why it is silent.
Q_LOGGING_CATEGORY(lcEngine, "velloro.engine", QtWarningMsg)
