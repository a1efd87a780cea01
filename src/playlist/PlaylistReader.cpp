#include "playlist/PlaylistReader.h"

#include "playlist/LineSplitter.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace
{

QByteArrayView WithoutLeadingBlanks(QByteArrayView line)
{
    qsizetype blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ')
        ++blanks;
    return line.sliced(blanks);
}

// The entry text a line holds, or none when the line is no entry. Everything the rules look at is ASCII,
// which reads the same in UTF-8 and Windows-1252, so entries are picked out before the text is decoded.
std::optional<QByteArrayView> EntryOf(QByteArrayView line, PlaylistKind kind)
{
    line = WithoutLeadingBlanks(line);
    if (kind == PlaylistKind::M3u) {
        // Comment and directive lines (#EXTM3U, #EXTINF) and empty lines name no song.
        if (line.isEmpty() || line.front() == '#')
            return {};
        return line;
    }
    if (!line.startsWith("File"))
        return {};
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return {};
    return line.sliced(equals + 1);
}

enum class Encoding { Utf8, Windows1252 };

// Turns the lines of a playlist file into paths, decoding each entry as it comes.
class EntryReader
{
public:
    EntryReader(PlaylistKind kind, Encoding encoding, const QString &folder, int maxEntries)
        : kind_(kind), encoding_(encoding), folder_(folder), maxEntries_(maxEntries),
          decoder_(encoding == Encoding::Utf8
                       ? QStringDecoder(QStringDecoder::Utf8,
                                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
                       : QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless))
    {
    }

    void line(QByteArrayView line, bool firstLine)
    {
        if (notUtf8_)
            return;
        if (firstLine && line.startsWith("\xEF\xBB\xBF"))
            line = line.sliced(3);
        // Only a file that is valid UTF-8 all through, the lines past the limit too, is read as UTF-8.
        if (encoding_ == Encoding::Utf8 && !line.isValidUtf8()) {
            notUtf8_ = true;
            return;
        }
        if (full())
            return;
        if (const std::optional<QByteArrayView> entry = EntryOf(line, kind_))
            paths_.append(ApplyEntryRule(decoder_.decode(*entry), folder_));
    }

    bool full() const { return paths_.size() >= maxEntries_; }
    // Nothing after this line can change the outcome.
    bool finished() const { return notUtf8_ || (full() && encoding_ != Encoding::Utf8); }
    bool notUtf8() const { return notUtf8_; }
    QStringList &paths() { return paths_; }

private:
    PlaylistKind kind_;
    Encoding encoding_;
    const QString &folder_;
    int maxEntries_;
    QStringDecoder decoder_;
    QStringList paths_;
    bool notUtf8_ = false;
};

struct Pass {
    PlaylistEntries::Outcome outcome = PlaylistEntries::Outcome::Whole;
    bool notUtf8 = false;
};

// Reads the source from its start, as far as the limits let anything matter, in one encoding.
Pass ReadPass(PlaylistSource &source, PlaylistKind kind, Encoding encoding, const QString &folder,
              const PlaylistLimits &limits, PlaylistEntries &entries)
{
    EntryReader reader(kind, encoding, folder, limits.maxEntries);
    LineSplitter splitter(limits.maxLineBytes);
    const auto onLine = [&reader, &splitter](QByteArrayView line) { reader.line(line, splitter.lines() == 0); };
    const qint64 pieceBytes = std::max<qint64>(1, limits.pieceBytes);
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    Pass pass;
    while (!reader.finished()) {
        const qint64 got = source.read(piece.data(), pieceBytes);
        if (got < 0) {
            pass.outcome = PlaylistEntries::Outcome::ReadError;
            break;
        }
        if (got == 0) {
            splitter.finish(onLine);
            break;
        }
        // Only the first maxBytes bytes are looked at, however the source hands them out, so the same file
        // always reads the same.
        const qint64 used = std::min(got, limits.maxBytes - total);
        splitter.feed(QByteArrayView(piece.constData(), used), onLine);
        total += used;
        if (used < got) {
            // The line cut at the limit is not taken. A full list is whole, and a text found to be no UTF-8 is
            // judged by the next pass.
            if (!reader.full() && !reader.notUtf8())
                pass.outcome = PlaylistEntries::Outcome::TooLong;
            break;
        }
    }
    pass.notUtf8 = reader.notUtf8();
    entries.overlongLines = splitter.overlongLines();
    if (pass.outcome == PlaylistEntries::Outcome::Whole && !pass.notUtf8)
        entries.paths = std::move(reader.paths());
    return pass;
}

} // namespace

PlaylistKind PlaylistKindOf(const QString &playlistPath)
{
    const QString ending = playlistPath.right(3);
    if (ending.compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0)
        return PlaylistKind::M3u;
    if (ending.compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0)
        return PlaylistKind::Pls;
    return PlaylistKind::Other;
}

QString PlaylistFolder(const QString &playlistPath)
{
    return playlistPath.left(playlistPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ApplyEntryRule(const QString &entry, const QString &folder)
{
    QString path = entry;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool driveLetter = path.size() >= 2 && path.at(1) == QLatin1Char(':');
    if (driveLetter || path.startsWith(QLatin1Char('/')))
        return path;
    return folder + QLatin1Char('/') + path;
}

PlaylistEntries ReadPlaylistEntries(PlaylistSource &source, PlaylistKind kind, const QString &folder,
                                    const PlaylistLimits &limits)
{
    PlaylistEntries entries;
    if (kind == PlaylistKind::Other)
        return entries;
    // Almost every playlist is UTF-8 (or plain ASCII) and is read once; any other is read again as Windows-1252.
    Pass pass = ReadPass(source, kind, Encoding::Utf8, folder, limits, entries);
    if (pass.outcome == PlaylistEntries::Outcome::Whole && pass.notUtf8) {
        if (source.rewind())
            pass = ReadPass(source, kind, Encoding::Windows1252, folder, limits, entries);
        else
            pass.outcome = PlaylistEntries::Outcome::ReadError;
    }
    entries.outcome = pass.outcome;
    if (entries.outcome != PlaylistEntries::Outcome::Whole)
        entries.paths.clear();
    return entries;
}
