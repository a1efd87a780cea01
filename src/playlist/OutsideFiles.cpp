#include "playlist/OutsideFiles.h"

#include "playlist/FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace outsidefiles
{

bool IsPlaylistFile(const QString &path)
{
    const QString ending = path.right(3);
    return ending.compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0 ||
           ending.compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
}

namespace
{

void addSongs(QList<Step> &steps, const QStringList &songs)
{
    if (songs.isEmpty()) {
        return;
    }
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
        const QFileInfo info(path);
        if (info.isDir()) {
            const QString folder = folderlisting::cleanFolderPath(info.absoluteFilePath());
            QStringList songs;
            for (const QString &name : folderlisting::matchingFiles(folder, folderlisting::Mp3Pattern)) {
                songs.append(folderlisting::songPath(folder, name));
            }
            addSongs(steps, songs);
        } else if (!info.isFile()) {
            continue;
        } else if (IsPlaylistFile(path)) {
            steps.append(Step{Step::Kind::Playlist, {info.absoluteFilePath()}});
        } else if (folderlisting::matchesFilePattern(info.fileName(), folderlisting::Mp3Pattern)) {
            addSongs(steps, {info.absoluteFilePath()});
        }
    }
    return steps;
}

QString LocalPath(const QString &argument, const QString &workingFolder)
{
    if (argument.isEmpty()) {
        return {};
    }
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return QUrl(argument).toLocalFile();
    }
    if (argument.contains(QLatin1String("://"))) {
        return {};
    }
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
}

} // namespace outsidefiles
