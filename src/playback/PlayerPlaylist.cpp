// Load Playlist: the Player's button, and the procedure the playlist window runs with its own dialog.

#include "app/Program.h"
#include "playback/Player.h"
#include "playlist/PlaylistFile.h"

void Player::LoadPlaylist()
{
    LoadPlaylist(CommonDialog1, [this] { transport().Playit(); });
}

void Player::LoadPlaylist(CommonDialog &dialog, const std::function<void()> &play, LoadFrom from)
{
    dialog.DialogTitle = QStringLiteral("Load Playlist");
    dialog.Filter = QStringLiteral("MP3 Playlists (*.M3U)|*.M3U|Playlists (*.PLS)|*.PLS");
    dialog.FilterIndex = 1;
    dialog.Flags = 4;
    if (!dialog.ShowOpen()) {
        return;
    }
    LoadPlaylistFile(dialog.FileName, play, from);
}

void Player::LoadPlaylistFile(const QString &path, const std::function<void()> &play, LoadFrom from)
{
    PlaylistModel &model = program_.playlist();
    if (from == LoadFrom::CompactWindow) {
        transport().stopSong();
    } else {
        transport().stopEngine();
    }
    model.PlayIndex = 0;
    if (from == LoadFrom::Window) {
        transport().LastFile.clear();
    }
    model.PLClear();
    program_.PlaylistFile = path;
    // A file that cannot be read, or whose read fails half-way, stops the procedure here, silently, with the
    // lists empty; the transport shows that nothing plays.
    if (!ReadPL(program_.PlaylistFile, model)) {
        transport().stop();
        return;
    }
    model.SetNormalMode();
    play();
}
