/*
 * Reads and writes playlist files for PlaylistModel. ReadPL opens only a regular file through
 * OpenRegularFile, empties the model, and feeds the file through FileSource to
 * ReadPlaylistEntries. It adds the entries only when the whole file was read. WritePL builds the
 * text with PlaylistFileText, hands it to ReplaceFileContent, and reports a failure or left-out
 * songs through MessageSeam.
 */
#include "playlist/PlaylistFile.h"

#include "base/MessageSeam.h"
#include "core/FileName.h"
#include "playlist/FileReplace.h"
#include "playlist/PlaylistLog.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistWriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString SystemError(int error)
{
    // strerror's text is taken in the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens the playlist for reading when it is a regular file (a link to one is followed). A named pipe would hold
// the reading until some writer came, and a device may never end, so what the path names is looked at before it
// is opened, opened without waiting, and looked at again in case it was swapped in between.
bool OpenRegularFile(const QString &path, QFile &file)
{
    // The name's own bytes are used, so a name that is not UTF-8 still opens.
    const QByteArray native = filename::encode(path);
    struct stat named = {};
    if (::stat(native.constData(), &named) != 0) {
        qCWarning(lcPlaylist) << "cannot open the playlist" << path << ":" << SystemError(errno);
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        qCWarning(lcPlaylist) << "the playlist" << path << "is no regular file and is not read";
        return false;
    }
    // O_NONBLOCK keeps the open of a pipe from waiting, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcPlaylist) << "cannot open the playlist" << path << ":" << SystemError(errno);
        return false;
    }
    struct stat opened = {};
    // fstat checks the file that was actually opened, not whatever the path names now.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        qCWarning(lcPlaylist) << "the playlist" << path << "is no regular file and is not read";
        return false;
    }
    // On success QFile owns fd and closes it; on failure it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        qCWarning(lcPlaylist) << "cannot open the playlist" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

class FileSource : public PlaylistSource
{
public:
    explicit FileSource(QFile &file) : file_(file) {}
    qint64 read(char *into, qint64 size) override { return file_.read(into, size); }
    qint64 size() const override { return file_.size(); }

private:
    QFile &file_;
};

// An entry that is not UTF-8 names the file of its very bytes when that file is there.
bool FileExists(const QByteArray &name)
{
    struct stat status = {};
    // lstat also succeeds for a link whose target is gone, so such an entry counts as there.
    return ::lstat(name.constData(), &status) == 0;
}

QString SongsLeftOut(int count)
{
    // One song gets the singular sentence, and every other count gets the plural with the number.
    if (count == 1)
        return QStringLiteral("1 song was left out of the saved playlist: a playlist line cannot hold its name.");
    return QStringLiteral("%1 songs were left out of the saved playlist: a playlist line cannot hold their names.")
        .arg(count);
}

} // namespace

bool ReadPL(const QString &playlistPath, PlaylistModel &model)
{
    QFile file;
    if (!OpenRegularFile(playlistPath, file)) {
        return false;
    }
    // Cleared only once the open has succeeded, so an unopenable file leaves the model as it was;
    // a later failure leaves it empty.
    model.PLClear();
    FileSource source(file);
    PlaylistEntries entries =
        ReadPlaylistEntries(source, PlaylistKindOf(playlistPath), PlaylistFolder(playlistPath), {}, FileExists);
    // The error text is read before close, so the message describes the read.
    const QString readError = file.errorString();
    file.close();
    if (entries.overlongLines > 0) {
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "has" << entries.overlongLines << "lines longer than"
                              << playlist_limits::MaxLineBytes << "bytes, which are no entries";
    }
    switch (entries.outcome) {
    case PlaylistEntries::Outcome::Whole:
        // AddSongs still caps the list at MaxRows.
        model.AddSongs(std::move(entries.songs));
        return true;
    case PlaylistEntries::Outcome::ReadError:
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "could not be read to its end:" << readError;
        return false;
    case PlaylistEntries::Outcome::NotText:
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "is no text, and is not read";
        return false;
    case PlaylistEntries::Outcome::TooLong:
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "goes on past" << playlist_limits::MaxBytes
                              << "bytes before its entries end, and is not read";
        return false;
    }
    // Reached only by a value outside the enum; it keeps a return on every path.
    return false;
}

bool WritePL(const QString &path, const QList<Song> &songs, MessageSeam &messages)
{
    const PlaylistText text = PlaylistFileText(songs);
    QString error;
    // On failure ReplaceFileContent fills error, which goes to the log while the user sees the
    // fixed message.
    if (!ReplaceFileContent(path, text.content, error)) {
        qCWarning(lcPlaylist) << "cannot write the playlist" << path << ":" << error;
        messages.showOk(QStringLiteral("Unable to write Playlist!"));
        return false;
    }
    // Left-out songs are reported only after a successful write.
    if (text.leftOut > 0) {
        qCWarning(lcPlaylist) << "the playlist" << path << "was saved without" << text.leftOut
                              << "songs whose names no line can hold";
        messages.showOk(SongsLeftOut(text.leftOut));
    }
    return true;
}
