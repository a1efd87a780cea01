#pragma once

#include <QString>
#include <QStringList>

// The reading rules of playlist files, over bytes from any source: which lines are entries, how an entry
// becomes a path, and which encoding the text is in.
//
// Limits. No playlist that a person or a program makes comes near them; they are there so that a file that
// is no playlist (a binary file, a file of zeros, a huge sparse file) costs a bounded amount of memory and
// time, and the windows keep answering while it is read:
//
// - A line of more than 32 KiB (MaxLineBytes, the line end not counted) is no entry. It is skipped while it is
//   read and never held whole; it takes no part in the choice of the encoding. The longest path a file system
//   here accepts is 4 KiB, and the longest Windows path 32,767 characters.
// - One read adds at most 32,766 entries (MaxEntries), so that the lists stay within their 16-bit positions.
//   Lines after that are read for the choice of the encoding only, and ignored.
// - No more than the first 64 MiB of a file are read (MaxBytes). A file that goes on past them before its
//   32,766 entries are found is no playlist: the read fails and gives no entries. One whose entries are all
//   found by then is read as far as that, and its encoding is judged from that part.
// - Memory held while reading: one piece of the file (256 KiB), one line, and the entries themselves, which
//   come from at most MaxBytes of the file.
//
// Text. A file that is valid UTF-8 all through (its skipped lines apart) is read as UTF-8, any other as
// Windows-1252; a UTF-8 byte order mark at the start is dropped. Every rule looks at ASCII characters only,
// which read the same in both, so bytes that are no text (a NUL, a stray 0xFF) become characters of an entry
// like any other: a binary file reads as whatever lines it holds.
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

// Turns one entry of a playlist file into the path to store. Backslashes of playlists made on Windows become
// "/". An entry that begins with "/" or has a drive letter ("C:") is taken as it is; any other is relative and
// becomes folder + "/" + entry, keeping the doubled "/" at the join exactly as the playlist stores it.
QString ApplyEntryRule(const QString &entry, const QString &folder);

// Where the bytes of a playlist come from: read from the start, and once more from the start when the text
// turns out not to be UTF-8.
class PlaylistSource
{
public:
    virtual ~PlaylistSource() = default;
    // Up to `size` bytes; 0 at the end, -1 when the source cannot be read.
    virtual qint64 read(char *into, qint64 size) = 0;
    // Back to the first byte; false when that cannot be done.
    virtual bool rewind() = 0;
};

struct PlaylistEntries {
    enum class Outcome {
        Whole,     // read to its end, or as far as the limits let anything matter
        ReadError, // the source failed before its end
        TooLong,   // the source went on past MaxBytes before the entries were all found
    };
    // The paths of the entries, in the order of their lines; empty unless the outcome is Whole, so that a read
    // that fails half-way never passes on part of a playlist.
    QStringList paths;
    Outcome outcome = Outcome::Whole;
    // Lines that were no entry for their length alone.
    qsizetype overlongLines = 0;
};

// Reads the entries of a playlist of the given kind (Other gives none, without reading) within the limits.
PlaylistEntries ReadPlaylistEntries(PlaylistSource &source, PlaylistKind kind, const QString &folder,
                                    const PlaylistLimits &limits = {});
