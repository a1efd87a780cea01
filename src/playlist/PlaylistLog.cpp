/*
 * Defines the playlist log category, which shows only critical messages unless logging rules
 * switch on more.
 */
#include "playlist/PlaylistLog.h"

Q_LOGGING_CATEGORY(lcPlaylist, "velloro.playlist", QtCriticalMsg)
