/*
 * Sorts paths from outside the program into ordered steps of songs and playlist files, and
 * converts between file URLs and paths without losing a name's raw bytes. SortOutsideFiles asks
 * folderlisting what each path names and expands folders with the directory panel's pattern and
 * path spelling. It feeds songs through addSongs, so neighbouring songs merge into one step while
 * each playlist stands alone. LocalPath sends file: arguments to LocalFile, which with FileUrl
 * carries the bytes through filename::decode and filename::encode.
 */
#include "playlist/OutsideFiles.h"

#include "core/FileName.h"
#include "playlist/FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace outsidefiles
{

bool IsPlaylistFile(const QString &path)
{
    // Only the last three characters count, with no dot needed: "a.m3u" and "xm3u" both match, and
    // a path shorter than three is compared whole.
    const QString ending = path.right(3);
    return ending.compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0 ||
           ending.compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
}

namespace
{

void addSongs(QList<Step> &steps, const QStringList &songs)
{
    // An empty folder adds nothing, so it neither creates an empty step nor splits a run of songs.
    if (songs.isEmpty()) {
        return;
    }
    // Example: song a, a folder of b and c, playlist p, song d give Songs{a,b,c}, Playlist{p},
    // Songs{d}.
    if (steps.isEmpty() || steps.last().kind != Step::Kind::Songs) {
        steps.append(Step{Step::Kind::Songs, {}});
    }
    steps.last().paths += songs;
}

} // namespace

QList<Step> SortOutsideFiles(const QStringList &paths)
{
    QList<Step> steps;
    for (const QString &path : paths) {
        // The path only as text: what it names is looked at by its bytes.
        const QFileInfo spelling(path);
        switch (folderlisting::kindOf(path)) {
        case folderlisting::Kind::Folder: {
            // The folder is made absolute and cleaned before listing, so songPath joins names onto
            // the same spelling the panel uses.
            const QString folder = folderlisting::cleanFolderPath(spelling.absoluteFilePath());
            QStringList songs;
            for (const QString &name : folderlisting::matchingFiles(folder, folderlisting::Mp3Pattern)) {
                songs.append(folderlisting::songPath(folder, name));
            }
            addSongs(steps, songs);
            break;
        }
        case folderlisting::Kind::File:
            // The playlist test comes before the MP3 pattern, so a playlist name never becomes a
            // song.
            if (IsPlaylistFile(path)) {
                steps.append(Step{Step::Kind::Playlist, {spelling.absoluteFilePath()}});
            } else if (folderlisting::matchesFilePattern(spelling.fileName(), folderlisting::Mp3Pattern)) {
                addSongs(steps, {spelling.absoluteFilePath()});
            }
            break;
        case folderlisting::Kind::Missing:
        case folderlisting::Kind::Other:
            break;
        }
    }
    return steps;
}

QString LocalFile(const QUrl &url)
{
    if (!url.isLocalFile()) {
        return {};
    }
    // The path's percent escapes are the name's bytes, which need not be UTF-8.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    const QString name = filename::decode(path);
    // A host other than localhost is kept as a leading "//host" before the path.
    return host.isEmpty() || host == QLatin1String("localhost") ? name : QStringLiteral("//") + host + name;
}

QString FileUrl(const QString &path)
{
    // Only "/" is spared from escaping, so separators stay and every byte beyond unreserved ASCII
    // becomes %XX.
    return QStringLiteral("file://") + QString::fromLatin1(filename::encode(path).toPercentEncoding("/"));
}

QString LocalPath(const QString &argument, const QString &workingFolder)
{
    if (argument.isEmpty()) {
        return {};
    }
    // The file: test, in any case, runs before the "://" test so that file URLs are not refused.
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return LocalFile(QUrl(argument));
    }
    if (argument.contains(QLatin1String("://"))) {
        return {};
    }
    // A relative argument is joined to workingFolder, and an absolute one stays as it is;
    // cleanPath then removes "." and ".." parts.
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
}

} // namespace outsidefiles
