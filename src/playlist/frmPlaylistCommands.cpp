// The playlist window's commands: its play routine, the button row and the lists' double-clicks.

#include "app/Program.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "playlist/PlaylistEdits.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"

void frmPlaylist::Playit()
{
    program_.transport().startSong(Transport::Start::PlaylistPlayit);
}

void frmPlaylist::playSelectedRow(PlaylistModel::Pair pair)
{
    Transport &transport = program_.transport();
    transport.stopSong();
    transport.clearCurrentSong();
    AimAtSelectedRow(program_.playlist(), pair, listOf(pair)->selectedRow());
    Playit();
}

// The dialog keeps whatever its last use (load or save) left in it, the title included; only the filter
// changes.
void frmPlaylist::addSong()
{
    CommonDialog1.Filter = QStringLiteral("MP3 Files|*.mp3|ALL Files|*.*");
    if (!CommonDialog1.ShowOpen()) {
        return;
    }
    program_.transport().CurrentFile = CommonDialog1.FileName;
    program_.playlist().AddSong(CommonDialog1.FileName);
}

void frmPlaylist::deleteSong()
{
    DeleteSong(program_.playlist());
}

// The song that plays goes on; CurrentFile stays.
void frmPlaylist::clearPlaylist()
{
    program_.PlaylistFile.clear();
    program_.transport().LastFile.clear();
    ClearSongs(program_.playlist());
}

void frmPlaylist::loadPlaylist()
{
    program_.player().LoadPlaylist(CommonDialog1, [this] { Playit(); });
}

void frmPlaylist::SavePlaylist()
{
    CommonDialog1.DialogTitle = QStringLiteral("Save Playlist");
    CommonDialog1.Filter = QStringLiteral("MP3 Playlists (*.M3U)|*.M3U");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.Flags = 4;
    CommonDialog1.FileName.clear();
    if (!CommonDialog1.ShowSave()) {
        return;
    }
    program_.PlaylistFile = CommonDialog1.FileName;
    // The normal order is written, also while the shuffled order is in force.
    WritePL(CommonDialog1.FileName, program_.playlist().songs(), program_.messages());
}
