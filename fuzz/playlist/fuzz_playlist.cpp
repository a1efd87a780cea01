// Feeds arbitrary bytes to the playlist reader as an M3U and as a PLS file, as they are and as UTF-16 text of
// either byte order. Besides not crashing, the reader must read a file the same however the file hands out its
// bytes (all at once, or in small pieces that cut line ends and characters apart), keep to its limits, and pass
// on no entry from a read that failed. What it read must survive a save: the saved file, read again, gives every
// entry back unchanged, but for those that no line can hold.

#include "playlist/PlaylistReader.h"
#include "playlist/PlaylistWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

const QString Folder = QStringLiteral("/lists/");

// The bytes of a file, handed out at most `piece` at a time, failing from byte `failAt` on.
class MemorySource : public PlaylistSource
{
public:
    MemorySource(QByteArrayView bytes, qint64 piece, qint64 failAt) : bytes_(bytes), piece_(piece), failAt_(failAt) {}

    qint64 read(char *into, qint64 size) override
    {
        if (position_ >= failAt_)
            return -1;
        const qint64 end = std::min<qint64>(bytes_.size(), failAt_);
        const qint64 count = std::min({size, piece_, end - position_});
        if (count > 0)
            std::memcpy(into, bytes_.data() + position_, size_t(count));
        position_ += count;
        return count;
    }

private:
    QByteArrayView bytes_;
    qint64 piece_;
    qint64 failAt_;
    qint64 position_ = 0;
};

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// Whether a file of the name exists, as the file system of this run has it: decided by the name's bytes alone,
// so that a name asked twice gets the same answer.
NameExists Files(std::uint32_t draw)
{
    return [draw](const QByteArray &name) { return ((qHash(name, draw) >> 3) & 1) != 0; };
}

// A saved playlist read back as the program reads it: every song that a line holds comes back as it was.
void CheckSaved(const QList<Song> &songs, const NameExists &exists)
{
    const PlaylistText saved = PlaylistFileText(songs);
    QList<Song> kept;
    for (const Song &song : songs) {
        if (FitsOnPlaylistLine(song.bytes()))
            kept.append(song);
    }
    Require(saved.leftOut == songs.size() - kept.size());
    MemorySource source(saved.content, saved.content.size() + 1, saved.content.size() + 1);
    const PlaylistEntries again = ReadPlaylistEntries(source, PlaylistKind::M3u, Folder, {}, exists);
    Require(again.outcome == PlaylistEntries::Outcome::Whole);
    Require(again.songs == kept);
}

void Check(QByteArrayView bytes, PlaylistKind kind, const PlaylistLimits &limits, qint64 piece, qint64 failAt,
           const NameExists &exists)
{
    MemorySource whole(bytes, bytes.size() + 1, failAt);
    const PlaylistEntries once = ReadPlaylistEntries(whole, kind, Folder, limits, exists);
    MemorySource cut(bytes, piece, failAt);
    const PlaylistEntries pieces = ReadPlaylistEntries(cut, kind, Folder, limits, exists);

    Require(once.outcome == pieces.outcome);
    Require(once.songs == pieces.songs);
    Require(once.songs.size() <= limits.maxEntries);
    if (once.outcome != PlaylistEntries::Outcome::Whole)
        Require(once.songs.isEmpty());
    if (once.outcome == PlaylistEntries::Outcome::ReadError)
        Require(failAt <= bytes.size());
    if (once.outcome == PlaylistEntries::Outcome::TooLong)
        Require(bytes.size() > limits.maxBytes);
    for (const Song &song : once.songs) {
        // No entry holds a line end or any other character that no text holds, nor a backslash.
        Require(!song.path.contains(QLatin1Char('\\')));
        Require(!HoldsNoTextCharacter(song.bytes()));
        // The bytes a save writes are the entry's own: those of the path unless the entry was read as
        // Windows-1252.
        Require(song.entry.isEmpty() || song.entry != filename::encode(song.path));
    }
    if (once.outcome == PlaylistEntries::Outcome::Whole)
        CheckSaved(once.songs, exists);
}

// The bytes as UTF-16 of the byte order, behind its mark.
QByteArray Utf16(QByteArrayView bytes, bool littleEndian)
{
    const QString text = QString::fromUtf8(bytes);
    QByteArray out(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const char low = char(unit & 0xFF);
        const char high = char(unit >> 8);
        out.append(littleEndian ? low : high);
        out.append(littleEndian ? high : low);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Everything but the bytes themselves is drawn from them, so a seed is a plain playlist file.
    std::uint32_t draw = 2166136261u;
    for (const char c : input)
        draw = (draw ^ std::uint8_t(c)) * 16777619u;
    const qint64 piece = 1 + draw % 7;
    const NameExists exists = Files(draw);

    // Now and then the same text as UTF-16, in either byte order.
    QByteArray bytes = input.toByteArray();
    if ((draw >> 29) == 1)
        bytes = Utf16(input, true);
    else if ((draw >> 29) == 2)
        bytes = Utf16(input, false);
    const qint64 noFailure = bytes.size() + 1;

    for (const PlaylistKind kind : {PlaylistKind::M3u, PlaylistKind::Pls}) {
        // The program's limits; only the reader's own pieces are smaller, which reads the same and runs faster.
        PlaylistLimits program;
        program.pieceBytes = 4096;
        Check(bytes, kind, program, piece, noFailure, exists);
        // Limits small enough for the input to reach them, with a failure part-way through now and then.
        PlaylistLimits small;
        small.maxLineBytes = (draw >> 3) % 24;
        small.maxEntries = int((draw >> 8) % 6);
        small.maxBytes = (draw >> 11) % (bytes.size() + 8);
        small.pieceBytes = 1 + (draw >> 17) % 16;
        const qint64 failAt = (draw >> 21) % 4 == 0 ? qint64(draw >> 23) % (bytes.size() + 1) : noFailure;
        Check(bytes, kind, small, piece, failAt, exists);
    }
    return 0;
}
