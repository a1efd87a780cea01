/*
 * Sorts the handed paths into steps. The first playlist step is loaded and played through the
 * Player, which ends the call. Otherwise every song path is appended in normal mode, and play
 * starts at the first appended row.
 */
#include "app/OpenWith.h"

#include "app/AppLog.h"
#include "app/Program.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "playlist/OutsideFiles.h"
#include "playlist/frmPlaylist.h"

#include <QLoggingCategory>

void OpenFromOutside(Program &program, const QStringList &paths)
{
    const QList<outsidefiles::Step> steps = outsidefiles::SortOutsideFiles(paths);
    QStringList songs;
    for (const outsidefiles::Step &step : steps) {
        if (step.kind == outsidefiles::Step::Kind::Playlist) {
            Player &player = program.player();
            player.LoadPlaylistFile(step.paths.first(), [&program] { program.transport().Playit(); });
            return;
        }
        songs += step.paths;
    }
    if (songs.isEmpty()) {
        qCWarning(lcApp) << "nothing to play among" << paths;
        return;
    }
    PlaylistModel &model = program.playlist();
    model.SetNormalMode();
    const int first = model.count(PlaylistModel::Pair::Normal);
    for (const QString &song : songs) {
        model.AddSong(song);
    }
    // Only the count is checked, so if any song was added, play starts at first, the index of the
    // first added row; for example, with 5 rows already there, first is 5.
    if (model.count(PlaylistModel::Pair::Normal) <= first) {
        qCWarning(lcApp) << "the playlist is full; nothing was added";
        return;
    }
    // As a double click on the first added row.
    Transport &transport = program.transport();
    transport.stopSong();
    transport.clearCurrentSong();
    model.PlayIndex = static_cast<qint16>(first);
    program.playlistWindow().Playit();
}
