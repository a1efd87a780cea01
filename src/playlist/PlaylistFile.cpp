#include "playlist/PlaylistFile.h"

#include "base/MessageSeam.h"
#include "playlist/FileReplace.h"
#include "playlist/PlaylistLog.h"
#include "playlist/PlaylistModel.h"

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
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens the playlist for reading when it is a regular file (a link to one is followed). A named pipe would hold
// the reading until some writer came, and a device may never end, so what the path names is looked at before it
// is opened, opened without waiting, and looked at again in case it was swapped in between.
bool OpenRegularFile(const QString &path, QFile &file)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat named = {};
    if (::stat(native.constData(), &named) != 0) {
        qCWarning(lcPlaylist) << "cannot open the playlist" << path << ":" << SystemError(errno);
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        qCWarning(lcPlaylist) << "the playlist" << path << "is no regular file and is not read";
        return false;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcPlaylist) << "cannot open the playlist" << path << ":" << SystemError(errno);
        return false;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        qCWarning(lcPlaylist) << "the playlist" << path << "is no regular file and is not read";
        return false;
    }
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
    bool rewind() override { return file_.seek(0); }

private:
    QFile &file_;
};

} // namespace

bool ReadPL(const QString &playlistPath, PlaylistModel &model)
{
    QFile file;
    if (!OpenRegularFile(playlistPath, file)) {
        return false;
    }
    model.PLClear();
    FileSource source(file);
    const PlaylistEntries entries =
        ReadPlaylistEntries(source, PlaylistKindOf(playlistPath), PlaylistFolder(playlistPath));
    const QString readError = file.errorString();
    file.close();
    if (entries.overlongLines > 0) {
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "has" << entries.overlongLines << "lines longer than"
                              << playlist_limits::MaxLineBytes << "bytes, which are no entries";
    }
    switch (entries.outcome) {
    case PlaylistEntries::Outcome::Whole: {
        QList<Song> songs;
        songs.reserve(entries.paths.size());
        for (const QString &path : entries.paths)
            songs.append(Song::fromPath(path));
        model.AddSongs(songs);
        return true;
    }
    case PlaylistEntries::Outcome::ReadError:
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "could not be read to its end:" << readError;
        return false;
    case PlaylistEntries::Outcome::TooLong:
        qCWarning(lcPlaylist) << "the playlist" << playlistPath << "goes on past" << playlist_limits::MaxBytes
                              << "bytes before its entries end, and is not read";
        return false;
    }
    return false;
}

bool WritePL(const QString &path, const QStringList &paths, MessageSeam &messages)
{
    QByteArray content;
    for (const QString &entry : paths) {
        content.append(entry.toUtf8());
        content.append("\r\n");
    }
    QString error;
    if (!ReplaceFileContent(path, content, error)) {
        qCWarning(lcPlaylist) << "cannot write the playlist" << path << ":" << error;
        messages.showOk(QStringLiteral("Unable to write Playlist!"));
        return false;
    }
    return true;
}
