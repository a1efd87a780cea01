#include "playlist/PlaylistFile.h"

#include "base/MessageSeam.h"
#include "playlist/LineSplitter.h"
#include "playlist/PlaylistLog.h"
#include "playlist/PlaylistModel.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace
{

// One read adds no more than this, so that the lists stay within 16-bit positions.
constexpr int MaxEntriesPerRead = 32766;
constexpr qint64 ReadPieceSize = 256 * 1024;

enum class PlaylistKind { M3u, Pls, Other };

PlaylistKind KindOf(const QString &playlistPath)
{
    const QString ending = playlistPath.right(3);
    if (ending.compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0)
        return PlaylistKind::M3u;
    if (ending.compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0)
        return PlaylistKind::Pls;
    return PlaylistKind::Other;
}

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
enum class ReadOutcome { Done, NotUtf8, ReadError };

// Turns the lines of a playlist file into paths, decoding each entry as it comes.
class EntryReader
{
public:
    EntryReader(PlaylistKind kind, Encoding encoding, const QString &folder)
        : kind_(kind), encoding_(encoding), folder_(folder),
          decoder_(encoding == Encoding::Utf8
                       ? QStringDecoder(QStringDecoder::Utf8,
                                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
                       : QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless))
    {
    }

    void line(QByteArrayView line)
    {
        if (notUtf8_)
            return;
        if (firstLine_) {
            firstLine_ = false;
            if (line.startsWith("\xEF\xBB\xBF"))
                line = line.sliced(3);
        }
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

    bool full() const { return paths_.size() >= MaxEntriesPerRead; }
    // Nothing after this line can change the outcome.
    bool finished() const { return notUtf8_ || (full() && encoding_ != Encoding::Utf8); }
    bool notUtf8() const { return notUtf8_; }
    QStringList &paths() { return paths_; }

private:
    PlaylistKind kind_;
    Encoding encoding_;
    const QString &folder_;
    QStringDecoder decoder_;
    QStringList paths_;
    bool firstLine_ = true;
    bool notUtf8_ = false;
};

// Reads the file from where it stands to its end and hands back the paths of its entries, also those read
// before a read error.
ReadOutcome ReadEntries(QFile &file, PlaylistKind kind, Encoding encoding, const QString &folder, QStringList &paths)
{
    EntryReader reader(kind, encoding, folder);
    LineSplitter splitter;
    const auto onLine = [&reader](QByteArrayView line) { reader.line(line); };
    QByteArray piece(ReadPieceSize, Qt::Uninitialized);
    ReadOutcome outcome = ReadOutcome::Done;
    while (!reader.finished()) {
        const qint64 got = file.read(piece.data(), ReadPieceSize);
        if (got < 0) {
            outcome = ReadOutcome::ReadError;
            break;
        }
        if (got == 0) {
            splitter.finish(onLine);
            break;
        }
        splitter.feed(QByteArrayView(piece.constData(), got), onLine);
    }
    if (reader.notUtf8())
        return ReadOutcome::NotUtf8;
    paths = std::move(reader.paths());
    return outcome;
}

} // namespace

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

bool ReadPL(const QString &playlistPath, PlaylistModel &model)
{
    const QString folder = PlaylistFolder(playlistPath);
    QFile file(playlistPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlaylist) << "cannot open the playlist" << playlistPath << ":" << file.errorString();
        return false;
    }
    model.PLClear();
    const PlaylistKind kind = KindOf(playlistPath);
    if (kind == PlaylistKind::Other)
        return true;

    // Almost every playlist is UTF-8 (or plain ASCII) and is read once; any other is read again as Windows-1252.
    QStringList paths;
    ReadOutcome outcome = ReadEntries(file, kind, Encoding::Utf8, folder, paths);
    if (outcome == ReadOutcome::NotUtf8) {
        const bool rewound = !file.isSequential() && file.seek(0);
        outcome = rewound ? ReadEntries(file, kind, Encoding::Windows1252, folder, paths) : ReadOutcome::ReadError;
    }
    file.close();
    model.List1.appendMany(paths);
    if (outcome != ReadOutcome::Done)
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "could not be read to its end";
    return outcome == ReadOutcome::Done;
}

bool WritePL(const QString &path, const QStringList &paths, MessageSeam &messages)
{
    QByteArray content;
    for (const QString &entry : paths) {
        content.append(entry.toUtf8());
        content.append("\r\n");
    }
    // Written beside the target and renamed into place, so a failed write (a full disk) keeps the old playlist.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written) {
        file.cancelWriting();
        qCWarning(lcPlaylist) << "cannot write the playlist" << path << ":" << file.errorString();
        messages.showOk(QStringLiteral("Unable to write Playlist!"));
    }
    return written;
}
