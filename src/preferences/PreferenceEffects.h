#pragma once

#include <QColor>

class Program;

// What each preference does to the other windows at once. The preferences window runs these when an option
// is chosen, and the start-up runs them again from the stored texts, so a choice looks the same after a restart.
namespace preference
{

// The playing thread's priority, 0 (idle) to 6 (time critical).
void setEnginePriority(Program &program, int priority);
// The 29 lines of the Player's level display.
void setLevelColour(Program &program, const QColor &colour);
// The text of the playlist window's name list (normal order).
void setPlaylistColour(Program &program, const QColor &colour);
// The text of the playlist window's shuffled name list.
void setShuffledColour(Program &program, const QColor &colour);
// The Player's sixteen readouts: the time, rate, volume, tag and level labels, the title text and the
// foreground of the Playlist, Shuffle1 and Tools buttons.
void setPlayerFontColour(Program &program, const QColor &colour);

} // namespace preference
