#pragma once

#include "app/LoadSteps.h"

class Program;

// The load sequence that start-up runs once the main window has been drawn: it applies the stored settings to the
// windows, places the main window, shows the playlist window docked under it, adds the tray icon, restores the
// directory panel and resumes the last playlist.
void RunLoadSequence(Program &program);

// Its steps, each reporting whether it succeeded; RunLoadSteps holds the rule of what a failure ends.
LoadSteps ProgramLoadSteps(Program &program);
