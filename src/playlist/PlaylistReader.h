#pragma once

#include "playlist/Song.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// The reading rules of playlist files, over bytes from any source: which lines are entries, how an entry
// becomes a path, and how its bytes become text.
//
// Limits. No playlist that a person or a program makes comes near them; they are there so that a file that
// is no playlist (a huge sparse file, say) costs a bounded amount of memory and time, and the windows keep
// answering while it is read:
//
// - A line of more than 32 KiB (MaxLineBytes, the line end not counted) is no entry. It is skipped while it is
//   read and never held whole. The longest path a file system here accepts is 4 KiB, and the longest Windows
//   path 32,767 characters.
// - One read adds at most 32,766 entries (MaxEntries), so that the lists stay within their 16-bit positions.
//   Lines after that are not read.
// - No more than the first 64 MiB of a file are read (MaxBytes). A file that goes on past them before its
//   32,766 entries are found is no playlist: the read fails and gives no entries.
// - Memory held while reading: one piece of the file (256 KiB), one line, and the entries themselves, which
//   come from at most MaxBytes of the file.
//
// Text. A file that begins with a UTF-16 byte order mark (little- or big-endian) is read as UTF-16; any other
// as bytes, a UTF-8 byte order mark at its start dropped. Every rule looks at ASCII characters only, which read
// the same in UTF-8 and Windows-1252. An entry that is UTF-8 reads as UTF-8. One that is not names the file of
// its very bytes when there is one (a name made on this system that is not UTF-8), and otherwise reads as
// Windows-1252 text, its UTF-8 characters apart (a playlist made on Windows): either way the song keeps the
// entry's bytes, and a save writes them back unchanged.
//
// A file with a control character in a line it reads (a NUL, say; tab, vertical tab, form feed, Ctrl-Z and
// escape apart) is no text, so no playlist: the read fails and gives no entries, rather than lines of garbage.
namespace playlist_limits
{
inline constexpr qsizetype MaxLineBytes = 32 * 1024;
inline constexpr int MaxEntries = 32766;
inline constexpr qint64 MaxBytes = qint64(64) * 1024 * 1024;
inline constexpr qint64 PieceBytes = 256 * 1024;
} // namespace playlist_limits

struct PlaylistLimits {
    qsizetype maxLineBytes = playlist_limits::MaxLineBytes;
    int maxEntries = playlist_limits::MaxEntries;
    qint64 maxBytes = playlist_limits::MaxBytes;
    qint64 pieceBytes = playlist_limits::PieceBytes;
};

enum class PlaylistKind { M3u, Pls, Other };

// The kind comes from the last three characters of the path ("m3u", "pls") in any letter case; no dot is
// needed before them.
PlaylistKind PlaylistKindOf(const QString &playlistPath);

// The folder of a playlist file, up to and including its last "/": relative entries are found from there.
QString PlaylistFolder(const QString &playlistPath);

// Whether the line holds a character that no text holds: a control character other than tab, vertical tab,
// form feed, Ctrl-Z and escape (line ends never stand inside a line).
bool HoldsNoTextCharacter(QByteArrayView line);

// Whether a file of exactly these name bytes exists.
using NameExists = std::function<bool(const QByteArray &name)>;

// Turns the bytes of one entry of a playlist file into the song to store. Backslashes of playlists made on
// Windows become "/". An entry that begins with "/" or has a drive letter ("C:") is taken as it is; any other is
// relative and becomes folder + "/" + entry, keeping the doubled "/" at the join exactly as the playlist stores
// it. The text of the entry follows the rules above; `exists` says whether the bytes of the whole path name a
// file (asked only for an entry that is not UTF-8; none means no).
Song EntrySong(QByteArrayView entry, const QString &folder, const NameExists &exists = {});

// Where the bytes of a playlist come from, read from the start.
class PlaylistSource
{
public:
    virtual ~PlaylistSource() = default;
    // Up to `size` bytes; 0 at the end, -1 when the source cannot be read.
    virtual qint64 read(char *into, qint64 size) = 0;
    // How many bytes it holds, -1 when that is not known beforehand. The list of songs is made as large as such a
    // file could need at once, instead of being moved as it grows.
    virtual qint64 size() const { return -1; }
};

struct PlaylistEntries {
    enum class Outcome {
        Whole,     // read to its end, or as far as the limits let anything matter
        ReadError, // the source failed before its end
        TooLong,   // the source went on past MaxBytes before the entries were all found
        NotText,   // a line read holds a character that no text holds
    };
    // The songs of the entries, in the order of their lines; empty unless the outcome is Whole, so that a read
    // that fails half-way never passes on part of a playlist.
    QList<Song> songs;
    Outcome outcome = Outcome::Whole;
    // Lines that were no entry for their length alone.
    qsizetype overlongLines = 0;
};

// Reads the entries of a playlist of the given kind (Other gives none, without reading) within the limits.
PlaylistEntries ReadPlaylistEntries(PlaylistSource &source, PlaylistKind kind, const QString &folder,
                                    const PlaylistLimits &limits = {}, const NameExists &exists = {});
