/*
 * Defines the codec log category; only critical messages show by default.
 */
#include "codec/CodecLog.h"

Q_LOGGING_CATEGORY(lcCodec, "velloro.codec", QtCriticalMsg)
