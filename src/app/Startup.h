#pragma once

#include <functional>

class Player;
class Program;

// Brings the program up. The main window comes first: it is created, takes from the store what it shows (the level
// display's mode and interval, the colours of the level lines and the readouts), its place and the layout for the
// screen's density, and is shown. Once it has been drawn, the load sequence runs in full (the preferences window,
// the playlist window docked under it, the tray icon, the directory panel, the last playlist and its first song),
// and then `started`, if given. The user sees the windows where and as they always were; only the main window is
// not kept waiting for the others.
void StartProgram(Program &program, std::function<void()> started = {});

// What the main window shows of the stored settings, set before it first shows so that it appears as the load
// sequence will leave it: the level display's mode and interval, the colours of the level lines and the readouts,
// and its place. It only reads the store and touches no other window; the load sequence sets each again, in its
// own order and to the same effect.
void PrepareFirstLook(Program &program);

// Places the main window where it goes at start on the primary screen (StartPlace.h).
void PlacePlayerAtStart(Player &player);
