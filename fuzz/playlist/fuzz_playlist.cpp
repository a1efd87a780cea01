// Feeds arbitrary bytes to the playlist reader as an M3U and as a PLS file. Besides not crashing, the reader must
// read a file the same however the file hands out its bytes (all at once, or in small pieces that cut line ends
// and characters apart), keep to its limits, and pass on no entry from a read that failed.

#include "playlist/PlaylistReader.h"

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
        std::memcpy(into, bytes_.data() + position_, size_t(count));
        position_ += count;
        return count;
    }

    bool rewind() override
    {
        position_ = 0;
        return true;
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

void Check(QByteArrayView bytes, PlaylistKind kind, const PlaylistLimits &limits, qint64 piece, qint64 failAt)
{
    MemorySource whole(bytes, bytes.size() + 1, failAt);
    const PlaylistEntries once = ReadPlaylistEntries(whole, kind, Folder, limits);
    MemorySource cut(bytes, piece, failAt);
    const PlaylistEntries pieces = ReadPlaylistEntries(cut, kind, Folder, limits);

    Require(once.outcome == pieces.outcome);
    Require(once.paths == pieces.paths);
    Require(once.paths.size() <= limits.maxEntries);
    if (once.outcome != PlaylistEntries::Outcome::Whole)
        Require(once.paths.isEmpty());
    if (once.outcome == PlaylistEntries::Outcome::ReadError)
        Require(failAt <= bytes.size());
    if (once.outcome == PlaylistEntries::Outcome::TooLong)
        Require(bytes.size() > limits.maxBytes);
    // One byte of a line gives at most one character of its entry, and no entry holds a line end.
    for (const QString &path : once.paths) {
        Require(path.size() <= Folder.size() + 1 + limits.maxLineBytes);
        Require(!path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n')));
        Require(!path.contains(QLatin1Char('\\')));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Everything but the bytes themselves is drawn from them, so a seed is a plain playlist file.
    std::uint32_t draw = 2166136261u;
    for (const char c : bytes)
        draw = (draw ^ std::uint8_t(c)) * 16777619u;
    const qint64 piece = 1 + draw % 7;
    const qint64 noFailure = bytes.size() + 1;

    for (const PlaylistKind kind : {PlaylistKind::M3u, PlaylistKind::Pls}) {
        // The program's limits; only the reader's own pieces are smaller, which reads the same and runs faster.
        PlaylistLimits program;
        program.pieceBytes = 4096;
        Check(bytes, kind, program, piece, noFailure);
        // Limits small enough for the input to reach them, with a failure part-way through now and then.
        PlaylistLimits small;
        small.maxLineBytes = (draw >> 3) % 24;
        small.maxEntries = int((draw >> 8) % 6);
        small.maxBytes = (draw >> 11) % (bytes.size() + 8);
        small.pieceBytes = 1 + (draw >> 17) % 16;
        const qint64 failAt = (draw >> 21) % 4 == 0 ? qint64(draw >> 23) % (bytes.size() + 1) : noFailure;
        Check(bytes, kind, small, piece, failAt);
    }
    return 0;
}
