/*
 * Defines the base log category, which shows only critical messages unless logging rules enable
 * more.
 */
#include "base/BaseLog.h"

Q_LOGGING_CATEGORY(lcBase, "velloro.base", QtCriticalMsg)
