#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Files that come from outside the program: named on the command line, handed over by a second start, or
// dropped from a file manager. They are sorted into songs to add and playlist files to load.
namespace outsidefiles
{

// Whether a path names a playlist file: its last three characters spell M3U or PLS in any letter case, the
// rule by which the playlist reader tells the two kinds apart.
bool IsPlaylistFile(const QString &path);

// One step of taking outside files in, in the order they were given: songs to append, or a playlist to load.
struct Step {
    enum class Kind { Songs, Playlist };
    Kind kind;
    QStringList paths; // the songs, or the one playlist file
    bool operator==(const Step &other) const = default;
};

// Sorts the paths in their order. A folder gives its MP3 files as the directory panel lists them (its file
// pattern and order, the same path spelling); a file whose name matches that pattern is a song; a playlist
// file is a step of its own; anything else (a missing path, another kind of file) is left out. Neighbouring
// songs are gathered into one step.
QList<Step> SortOutsideFiles(const QStringList &paths);

// A command-line argument as a local path: file URLs are turned into paths, and relative paths are taken
// from the folder the program was started in. Any other URL gives the empty text.
QString LocalPath(const QString &argument, const QString &workingFolder);

} // namespace outsidefiles
