// The Player's Load Playlist button.

#include "app/Program.h"
#include "playback/Player.h"
#include "playlist/PlaylistFile.h"

void Player::LoadPlaylist()
{
    CommonDialog1.DialogTitle = QStringLiteral("Load Playlist");
    CommonDialog1.Filter = QStringLiteral("MP3 Playlists (*.M3U)|*.M3U|Playlists (*.PLS)|*.PLS");
    CommonDialog1.FilterIndex = 1;
    CommonDialog1.Flags = 4;
    if (!CommonDialog1.ShowOpen()) {
        return;
    }
    PlaylistModel &model = program_.playlist();
    MSound1.Stop();
    model.PlayIndex = 0;
    program_.LastFile.clear();
    model.PLClear();
    program_.PlaylistFile = CommonDialog1.FileName;
    // A file that cannot be read stops the procedure here, silently, with the lists empty.
    if (!ReadPL(program_.PlaylistFile, model)) {
        return;
    }
    model.SetNormalMode();
    model.RebuildNames();
    Playit();
}
