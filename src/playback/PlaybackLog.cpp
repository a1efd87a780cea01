/*
 * Defines the playback log category; by default, only critical messages pass.
 */
#include "playback/PlaybackLog.h"

Q_LOGGING_CATEGORY(lcPlayback, "velloro.playback", QtCriticalMsg)
