#include "playlist/PlaylistReader.h"

#include "core/FileName.h"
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

// The characters of the bytes 0x80 to 0x9F in Windows-1252; the five bytes it leaves undefined read as the
// control characters of the same number, as browsers read them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each UTF-8 character as itself, each other byte as its Windows-1252 character.
QString Windows1252Text(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = filename::utf8Length(bytes, at);
        if (length > 0) {
            filename::appendUtf8Character(text, bytes, at, length);
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        text.append(QChar(byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte)));
        ++at;
    }
    return text;
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The folder that relative entries are joined to, with its bytes worked out once for a whole file.
class EntryFolder
{
public:
    explicit EntryFolder(const QString &folder) : stem_(folder + QLatin1Char('/')), stemBytes_(filename::encode(stem_))
    {
    }

    Song song(QByteArrayView entry, const NameExists &exists) const
    {
        if (IsAscii(entry))
            return asciiSong(entry);
        QByteArray bytes = entry.toByteArray();
        bytes.replace('\\', '/');
        const bool utf8 = filename::isUtf8(bytes);
        // A byte that is no UTF-8 is one character whichever way it is read, so the rule sees the same
        // characters.
        const QString text = utf8 ? QString::fromUtf8(bytes) : Windows1252Text(bytes);
        const bool driveLetter = text.size() >= 2 && text.at(1) == QLatin1Char(':');
        const bool relative = !driveLetter && !text.startsWith(QLatin1Char('/'));
        const QString stem = relative ? stem_ : QString();

        Song song;
        song.path = stem + text;
        if (!utf8) {
            const QByteArray line = relative ? stemBytes_ + bytes : bytes;
            if (exists && exists(line))
                song.path = stem + filename::decode(bytes);
            else
                song.entry = line;
        }
        return song;
    }

private:
    // Most entries are plain ASCII, which reads the same in every text encoding here and needs no byte kept: the
    // path is written straight into a string of its exact size, since a playlist holds up to 32,766 of them.
    Song asciiSong(QByteArrayView entry) const
    {
        const auto slash = [](char c) { return c == '/' || c == '\\'; };
        const bool driveLetter = entry.size() >= 2 && entry[1] == ':';
        const bool relative = !driveLetter && (entry.isEmpty() || !slash(entry.front()));
        const qsizetype stemSize = relative ? stem_.size() : 0;
        QString path(stemSize + entry.size(), Qt::Uninitialized);
        QChar *out = std::copy_n(stem_.constData(), stemSize, path.data());
        for (const char c : entry)
            *out++ = QLatin1Char(c == '\\' ? '/' : c);
        return Song{std::move(path), {}};
    }

    QString stem_;
    QByteArray stemBytes_;
};

const QByteArrayView Utf8Mark("\xEF\xBB\xBF");

// Turns the lines of a playlist file into songs, one entry at a time.
class EntryReader
{
public:
    EntryReader(PlaylistKind kind, const QString &folder, int maxEntries, const NameExists &exists)
        : kind_(kind), folder_(folder), maxEntries_(maxEntries), exists_(exists)
    {
    }

    void line(QByteArrayView line, bool firstLine)
    {
        // Nothing after the last entry taken, or after the line that shows the file is no text, is looked at.
        if (finished())
            return;
        if (firstLine && line.startsWith(Utf8Mark))
            line = line.sliced(Utf8Mark.size());
        if (HoldsNoTextCharacter(line)) {
            notText_ = true;
            return;
        }
        if (const std::optional<QByteArrayView> entry = EntryOf(line, kind_))
            songs_.append(folder_.song(*entry, exists_));
    }

    bool full() const { return songs_.size() >= maxEntries_; }
    bool notText() const { return notText_; }
    // Nothing after this line can change the outcome.
    bool finished() const { return full() || notText_; }
    QList<Song> &songs() { return songs_; }

private:
    PlaylistKind kind_;
    EntryFolder folder_;
    int maxEntries_;
    const NameExists &exists_;
    QList<Song> songs_;
    bool notText_ = false;
};

// Hands the bytes of the file on to the lines, as they are or, after a UTF-16 byte order mark, as UTF-8. The
// mark is looked for in the first two bytes, gathered however the source hands them out.
class TextFeed
{
public:
    template <typename OnBytes> void feed(QByteArrayView bytes, OnBytes &&onBytes)
    {
        if (!decided_) {
            head_.append(bytes);
            if (head_.size() < 2)
                return;
            decide(onBytes);
            return;
        }
        pass(bytes, onBytes);
    }

    // The end of what is read: a file of fewer than two bytes has no mark, and a surrogate held back has no
    // partner.
    template <typename OnBytes> void finish(OnBytes &&onBytes)
    {
        if (!decided_)
            decide(onBytes);
        if (!held_.isEmpty()) {
            onBytes(QByteArrayView(held_.toUtf8()));
            held_.clear();
        }
    }

private:
    template <typename OnBytes> void decide(OnBytes &&onBytes)
    {
        decided_ = true;
        QByteArrayView rest = head_;
        if (rest.startsWith("\xFF\xFE"))
            utf16_.emplace(QStringDecoder::Utf16LE, QStringDecoder::Flag::Default);
        else if (rest.startsWith("\xFE\xFF"))
            utf16_.emplace(QStringDecoder::Utf16BE, QStringDecoder::Flag::Default);
        if (utf16_)
            rest = rest.sliced(2);
        pass(rest, onBytes);
        head_.clear();
    }

    template <typename OnBytes> void pass(QByteArrayView bytes, OnBytes &&onBytes)
    {
        if (!utf16_) {
            onBytes(bytes);
            return;
        }
        // The decoder keeps a code unit cut between two pieces for the next one; a character cut between its two
        // surrogates is held back here until its second half comes.
        QString text = held_ + utf16_->decode(bytes);
        held_.clear();
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            held_ = text.back();
            text.chop(1);
        }
        onBytes(QByteArrayView(text.toUtf8()));
    }

    bool decided_ = false;
    QByteArray head_;
    std::optional<QStringDecoder> utf16_;
    QString held_;
};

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

bool HoldsNoTextCharacter(QByteArrayView line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\v' && byte != '\f' && byte != 0x1A && byte != 0x1B;
    });
}

Song EntrySong(QByteArrayView entry, const QString &folder, const NameExists &exists)
{
    return EntryFolder(folder).song(entry, exists);
}

PlaylistEntries ReadPlaylistEntries(PlaylistSource &source, PlaylistKind kind, const QString &folder,
                                    const PlaylistLimits &limits, const NameExists &exists)
{
    PlaylistEntries entries;
    if (kind == PlaylistKind::Other)
        return entries;
    EntryReader reader(kind, folder, limits.maxEntries, exists);
    if (const qint64 size = source.size(); size > 0) {
        // An entry takes at least one character and a line end.
        reader.songs().reserve(std::min<qint64>({limits.maxEntries, std::min(size, limits.maxBytes) / 2 + 1}));
    }
    LineSplitter splitter(limits.maxLineBytes);
    const auto onLine = [&reader, &splitter](QByteArrayView line) { reader.line(line, splitter.lines() == 0); };
    const auto onBytes = [&splitter, &onLine](QByteArrayView bytes) { splitter.feed(bytes, onLine); };
    TextFeed text;
    const qint64 pieceBytes = std::max<qint64>(1, limits.pieceBytes);
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    qint64 total = 0;
    while (!reader.finished()) {
        const qint64 got = source.read(piece.data(), pieceBytes);
        if (got < 0) {
            entries.outcome = PlaylistEntries::Outcome::ReadError;
            break;
        }
        if (got == 0) {
            text.finish(onBytes);
            splitter.finish(onLine);
            break;
        }
        // Only the first maxBytes bytes are looked at, however the source hands them out, so the same file
        // always reads the same.
        const qint64 used = std::min(got, limits.maxBytes - total);
        text.feed(QByteArrayView(piece.constData(), used), onBytes);
        total += used;
        if (used < got) {
            // The line cut at the limit is not taken; a full list is whole.
            text.finish(onBytes);
            if (!reader.full())
                entries.outcome = PlaylistEntries::Outcome::TooLong;
            break;
        }
    }
    if (reader.notText())
        entries.outcome = PlaylistEntries::Outcome::NotText;
    entries.overlongLines = splitter.overlongLines();
    if (entries.outcome == PlaylistEntries::Outcome::Whole)
        entries.songs = std::move(reader.songs());
    return entries;
}
