#pragma once

#include <QStringList>

class Program;

// Files handed to the program from outside: named on its command line, or passed on by a second start. With a
// playlist file among them, the first one is loaded as Load Playlist loads it and its first song plays; the
// other files are left out. Otherwise the MP3 files (and those of folders) are added to the end of the
// playlist, the normal order is put back, and the first one given plays.
void OpenFromOutside(Program &program, const QStringList &paths);
