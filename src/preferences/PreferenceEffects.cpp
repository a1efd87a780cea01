/*
 * Carries each preference into the program's other windows, reaching them through Program: the
 * engine's priority, the level trace, the two playlist lists and the Player's texts.
 */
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
    program.player().levelTrace->setColor(colour);
}

void setPlaylistColour(Program &program, const QColor &colour)
{
    // List2 holds the normal order; List3, below, the shuffled one.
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
        player.totalTime,    player.elapsedTime,  player.totalCaption, player.timeCaption,   player.totalEnd,
        player.elapsedEnd,   player.sampleRate,   player.bitRate,      player.volumeReadout, player.tagFlag,
        player.levelCaption, player.levelReadout, player.titleStrip};
    // The thirteen text widgets take the colour as given.
    for (QWidget *text : texts) {
        setTextColour(text, colour);
    }
    // The three buttons get LegibleOnDark of the colour rather than the colour itself.
    for (SkinImage *button : {player.playlistKey, player.shuffleOnKey, player.toolsKey}) {
        button->setForegroundColor(LegibleOnDark(colour));
    }
}

} // namespace preference
