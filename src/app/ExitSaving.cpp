/*
 * Writes the settings an exit keeps and wires the main window's close image to them. The close
 * image's press saves the playlist setting and the directory panel, then removes the tray icon.
 * Its release shows the image again and ends the program, so the saving comes before the end.
 */
#include "app/ExitSaving.h"

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/Player.h"
#include "playlist/DirectoryPlace.h"
#include "playlist/frmPlaylist.h"

namespace exits
{

void SavePlaylistSetting(Program &program)
{
    const bool hasPlaylist = !program.PlaylistFile.isEmpty();
    // An empty PlaylistFile is written as stored::NotStored, the mark the load sequence's "last
    // playlist" step reads as no playlist to load.
    program.settings().write(stored::PlaylistFile, hasPlaylist ? program.PlaylistFile : QString(stored::NotStored));
    if (hasPlaylist) {
        program.player().closeKey->setShown(false);
    }
}

void SaveDirectoryPanel(Program &program)
{
    const DirectoryPlace &place = program.playlistWindow().directoryPlace();
    General &settings = program.settings();
    settings.write(stored::Drive1, place.drive());
    settings.write(stored::Dir1, place.dir());
    settings.write(stored::File1, place.file());
}

void ConnectCloseImage(Program &program, Player &player)
{
    QObject::connect(player.closeKey, &SkinImage::mouseDown, &player, [&program] {
        SavePlaylistSetting(program);
        SaveDirectoryPanel(program);
        program.player().RemoveTrayIcon();
    });
    QObject::connect(player.closeKey, &SkinImage::mouseUp, &player, [&program] {
        program.player().closeKey->setShown(true);
        program.endProgram();
    });
}

} // namespace exits
