/*
 * Lets the playlist window accept file drops and hands the dropped local paths to
 * TakeDroppedFiles, which runs the steps of SortOutsideFiles in order. Playlist steps go to the
 * player's LoadPlaylistFile with a callback that starts the window playing, and song steps are
 * added one song at a time. The event filter that PlaylistDrop installs answers the drag and drop
 * events itself.
 */
#include "playlist/PlaylistDrop.h"

#include "app/Program.h"
#include "playback/Player.h"
#include "playlist/OutsideFiles.h"
#include "playlist/PlaylistLog.h"
#include "playlist/frmPlaylist.h"

#include <QDropEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace
{

QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile()) {
            // LocalFile keeps a name whose bytes are not UTF-8, which QUrl::toLocalFile would
            // lose.
            paths.append(outsidefiles::LocalFile(url));
        } else {
            qCWarning(lcPlaylist) << "not a local file, left out:" << url;
        }
    }
    return paths;
}

} // namespace

void TakeDroppedFiles(Program &program, const QStringList &paths)
{
    for (const outsidefiles::Step &step : outsidefiles::SortOutsideFiles(paths)) {
        if (step.kind == outsidefiles::Step::Kind::Playlist) {
            // The callback holds program by reference, so program must outlive the load; each
            // playlist step starts a load of its own.
            program.player().LoadPlaylistFile(step.paths.first(), [&program] { program.playlistWindow().Playit(); });
            continue;
        }
        for (const QString &path : step.paths) {
            program.playlist().AddSong(path);
        }
    }
}

PlaylistDrop::PlaylistDrop(Program &program, QWidget *window) : QObject(window), program_(program)
{
    // The filter's parent is the window, so it is deleted along with it.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool PlaylistDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // The local file list is rebuilt on every enter and move; a drag is taken only if at least
        // one URL is a local file.
        if (!localFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Returning true keeps the window from handling the drag itself.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        TakeDroppedFiles(program_, paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
