#pragma once

#include <functional>

class Program;

// Brings the program up. The main window comes first: it is created, takes from the store what it shows (the level
// display's mode and interval, the colours of the level lines and the readouts), its place and the layout for the
// screen's density, and is shown. Once it has been drawn, its load sequence runs in full (the preferences window,
// the playlist window docked under it, the tray icon, the directory panel, the last playlist and its first song),
// and then `started`, if given. The user sees the windows where and as they always were; only the main window is
// not kept waiting for the others.
void StartProgram(Program &program, std::function<void()> started = {});
