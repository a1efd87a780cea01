#include "preferences/PreferenceEffects.h"

#include "app/Program.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "playback/LevelTraceWidget.h"
#include "playback/Player.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"

namespace preference
{

void setEnginePriority(Program &program, int priority)
{
    program.transport().engine().SetPriority(priority);
}

void setLevelColour(Program &program, const QColor &colour)
{
    program.player().Lines->setColor(colour);
}

void setPlaylistColour(Program &program, const QColor &colour)
{
    setTextColour(program.playlistWindow().List2, colour);
}

void setShuffledColour(Program &program, const QColor &colour)
{
    setTextColour(program.playlistWindow().List3, colour);
}

void setPlayerFontColour(Program &program, const QColor &colour)
{
    Player &player = program.player();
    const std::initializer_list<QWidget *> texts{
        player.Label7,  player.Label4,  player.Label1,  player.Label3,  player.Label5,  player.Label6, player.Label12,
        player.Label13, player.Label14, player.Label15, player.Label18, player.Label19, player.Text1};
    for (QWidget *text : texts) {
        setTextColour(text, colour);
    }
    for (SkinImage *button : {player.Playlist, player.Shuffle1, player.Tools}) {
        button->setForegroundColor(colour);
    }
}

} // namespace preference
