#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Files that come from outside the program: named on the command line, handed over by a second start, or
// dropped from a file manager. They are sorted into songs to add and playlist files to load. Paths are file
// names as core/FileName.h holds them.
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

// The path of a file URL, its percent escapes taken as the name's bytes (core/FileName.h); the empty text for
// any other URL. Qt's QUrl::toLocalFile reads them as UTF-8 and loses a name that is not.
QString LocalFile(const QUrl &url);

// A file URL that names the path by its bytes, every byte beyond plain ASCII percent-escaped: it travels as
// plain text (over the session bus, say) and LocalFile gives back the very path.
QString FileUrl(const QString &path);

} // namespace outsidefiles
