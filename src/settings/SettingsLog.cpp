#include "settings/SettingsLog.h"

// Warnings by default: settings that are not kept reach whoever runs the program from a terminal.
Q_LOGGING_CATEGORY(lcSettings, "velloro.settings", QtWarningMsg)
