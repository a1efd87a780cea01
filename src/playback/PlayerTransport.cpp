// What the Player shows of the transport: its keys, the song's fields at a start, the volume indicator and the
// song's length; and what it shows when the engine reports the end of a song after a stop.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/LevelTraceWidget.h"
#include "playback/NowPlaying.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"

Transport &Player::transport() const
{
    return program_.transport();
}

void Player::connectTransport()
{
    Transport &core = transport();
    connect(&core, &Transport::keysChanged, this, &Player::showKeys);
    connect(&core, &Transport::refreshingChanged, this, [this](bool on) {
        if (on) {
            refreshTimer.start();
        } else {
            refreshTimer.stop();
        }
    });
    connect(&core, &Transport::songStarting, this, [this] { program_.Trace.DisplayPhase = 0; });
    connect(&core, &Transport::songStarted, this, &Player::showSongStart);
    connect(&core, &Transport::volumeChanged, this, &Player::showVolume);
    connect(&core, &Transport::songLengthChanged, this, &Player::songLengthChanged);
    // A song that plays moves the level display again.
    connect(&core, &Transport::stateChanged, this, [this] {
        if (transport().playing()) {
            wakeLevelDisplay();
        }
    });
    connect(&core, &Transport::endedWhileStopped, this, [this] {
        FlattenTrace();
        program_.OutputLevel = 0;
    });
    showKeys();
    showVolume();
}

// imgpause lies in front of imgPauseP: where both are shown, the pause key is the one seen and pressed.
void Player::showKeys()
{
    const TransportKeys &keys = transport().keys();
    playKey->setShown(keys.play);
    pauseKey->setShown(keys.pause);
    resumeKey->setShown(keys.resume);
    stopKey->setShown(keys.stop);
    volumeDownKey->setEnabled(keys.volume);
    volumeUpKey->setEnabled(keys.volume);
}

void Player::showVolume()
{
    volumeReadout->setText(QString::number(transport().volume().indicator));
}

// The per-song fields: the tag flag at every start, and where the start fills them, the rates, the thumb back at
// the left and the track as wide as the song is long.
void Player::showSongStart(const SongStartStyle &style)
{
    const MSound &engine = transport().engine();
    tagFlag->setText(engine.HasTag() ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (!style.fillsSongFields) {
        return;
    }
    sampleRate->setText(QString::number(engine.Frequency()));
    bitRate->setText(QString::number(engine.BitRate()));
    seekThumb->setLeftTwips(0);
    if (style.thumbToTop) {
        seekThumb->setTopTwips(0);
    }
    seekThumb->setShown(true);
    fitSeekTrack();
}

// The seek track is as wide as the song is long, up to its designed width.
void Player::fitSeekTrack()
{
    seekTrack->resize(twips::toPixels(TrackWidthForLength(transport().engine().SongLength())), seekTrack->height());
}

// The exact length of a song that opened with an estimate: the total time and the seek track follow it at once,
// as they follow the length at a song start.
void Player::songLengthChanged()
{
    showTimes();
    fitSeekTrack();
}
