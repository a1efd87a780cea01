/*
 * Defines the compact window's log category; by default only critical messages pass.
 */
#include "shade/ShadeLog.h"

Q_LOGGING_CATEGORY(lcShade, "velloro.shade", QtCriticalMsg)
