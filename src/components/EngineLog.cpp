#include "components/EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "velloro.engine", QtCriticalMsg)
