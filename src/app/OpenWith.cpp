#include "app/OpenWith.h"

#include "app/Program.h"
#include "playback/Player.h"
#include "playlist/OutsideFiles.h"
#include "playlist/frmPlaylist.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOpenWith, "velloro.openwith", QtCriticalMsg)

void OpenFromOutside(Program &program, const QStringList &paths)
{
    const QList<outsidefiles::Step> steps = outsidefiles::SortOutsideFiles(paths);
    QStringList songs;
    for (const outsidefiles::Step &step : steps) {
        if (step.kind == outsidefiles::Step::Kind::Playlist) {
            Player &player = program.player();
            player.LoadPlaylistFile(step.paths.first(), [&player] { player.Playit(); });
            return;
        }
        songs += step.paths;
    }
    if (songs.isEmpty()) {
        qCWarning(lcOpenWith) << "nothing to play among" << paths;
        return;
    }
    PlaylistModel &model = program.playlist();
    model.SetNormalMode();
    const int first = model.List1.count();
    for (const QString &song : songs) {
        model.AddSong(song);
    }
    if (model.List1.count() <= first) {
        qCWarning(lcOpenWith) << "the playlist is full; nothing was added";
        return;
    }
    // As a double click on the first added row.
    Player &player = program.player();
    player.MSound1.Stop();
    player.Timer5.stop();
    program.CurrentFile.clear();
    program.MarqueeText.clear();
    model.PlayIndex = static_cast<qint16>(first);
    program.playlistWindow().Playit();
}
