// The Player's transport: the song-start routines, the transport buttons and the end-of-song chain.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/LevelTraceWidget.h"
#include "playback/NowPlaying.h"
#include "playback/PlaybackLog.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "playlist/Shuffle.h"
#include "shade/Shade.h"

#include <QScopeGuard>

namespace
{

// Selecting a row that the list does not have fails, as it always has: the song start ends there.
bool selectable(int count, int position)
{
    return position >= -1 && position < count;
}

} // namespace

void Player::Playit()
{
    startSong(Start::Playit);
}

void Player::Nextsong()
{
    startSong(Start::Nextsong);
}

void Player::Previoussong()
{
    startSong(Start::Previoussong);
}

bool Player::startSong(Start routine)
{
    // Every way out has chosen a song or failed to: the transport may show another state.
    const auto announce = qScopeGuard([this] { transportChanged(); });
    PlaylistModel &model = program_.playlist();
    program_.Trace.DisplayPhase = 0;
    program_.MarqueeText.clear();

    // Up to the tag flag, a failure ends the song start; index steps already made stay made.
    const bool shuffled = model.ShuffleMode;
    if (shuffled) {
        const int n = model.count(PlaylistModel::Pair::Shuffled);
        auto advance = [&model, n] { model.ShuffleIndex = PlaylistModel::NextPosition(model.ShuffleIndex, n); };
        // A long shuffled list is walked at random; the playlist window's Playit plays the row it was given.
        if (n > ShufflePermutationLimit) {
            if (routine == Start::Playit) {
                Shuffleit(model, program_.random());
            } else if (routine == Start::Nextsong) {
                advance();
            }
        }
        program_.CurrentFile = model.SongPath(PlaylistModel::Pair::Shuffled, model.ShuffleIndex);
        if (!selectable(n, model.ShuffleIndex)) {
            return false;
        }
        model.SelectSong(PlaylistModel::Pair::Shuffled, model.ShuffleIndex);
        if (n <= ShufflePermutationLimit || routine == Start::PlaylistPlayit) {
            advance();
        }
    } else {
        program_.CurrentFile = model.SongPath(PlaylistModel::Pair::Normal, model.PlayIndex);
        if (!selectable(model.count(PlaylistModel::Pair::Normal), model.PlayIndex)) {
            return false;
        }
        model.SelectSong(PlaylistModel::Pair::Normal, model.PlayIndex);
        model.PlayIndex = PlaylistModel::NextPosition(model.PlayIndex, model.count(PlaylistModel::Pair::Normal));
    }
    return playChosenSong(songstart::FromPlaylist, shuffled);
}

bool Player::playChosenSong(const SongStartStyle &style, bool shuffled)
{
    const auto announce = qScopeGuard([this] { transportChanged(); });
    if (style.lastFileBeforeOpening) {
        program_.LastFile = program_.CurrentFile;
    }
    if (style.volumeKeysBeforeOpening) {
        imgVolumeDown->setEnabled(true);
        imgVolumeUp->setEnabled(true);
    }
    if (!MSound1.OpenFile(program_.CurrentFile) || !MSound1.Play()) {
        qCWarning(lcPlayback) << "cannot play" << program_.CurrentFile << ":" << MSound1.errorString();
        return false;
    }
    if (!style.volumeKeysBeforeOpening) {
        imgVolumeDown->setEnabled(true);
        imgVolumeUp->setEnabled(true);
    }
    Timer5.start();
    if (!style.lastFileBeforeOpening) {
        program_.LastFile = program_.CurrentFile;
    }
    const bool tagged = MSound1.HasTag();
    if (style.fillsSongFields) {
        Text14->setText(tagged ? QStringLiteral("True") : QStringLiteral("False"));
    }
    Label15->setText(tagged ? QStringLiteral("Yes") : QStringLiteral("No"));

    program_.CurrentFileName = FileNameOf(program_.CurrentFile);
    program_.TitleBanner = MakeTitleBanner(
        program_.CurrentFileName, shuffled ? style.shuffledLeadingBlanks : style.leadingBlanks, style.trailingBlanks);
    if (style.fillsSongFields) {
        fillSongDisplay(style.thumbToTop);
    }
    program_.MarqueeText = program_.TitleBanner;
    imgplay->setShown(false);
    imgpause->setShown(true);
    if (style.clearsPausedLook) {
        imgPauseP->setShown(false);
    }
    setPlayingImages();
    if (style.fillsSongFields) {
        fitSeekTrack();
    }
    return true;
}

void Player::stopSong()
{
    MSound1.Stop();
    Timer5.stop();
    transportChanged();
}

bool Player::transportPlaying() const
{
    return imgstop->isShown() && !imgplay->isShown() && imgpause->isShown();
}

// A song that plays moves the level display again; whatever the transport now shows is announced.
void Player::transportChanged()
{
    if (transportPlaying()) {
        wakeLevelDisplay();
    }
    emit nowPlayingChanged();
}

// The seek track is as wide as the song is long.
void Player::fitSeekTrack()
{
    Picture10->resize(twips::toPixels(TrackWidthForLength(MSound1.SongLength())), Picture10->height());
}

// The exact length of a song that opened with an estimate: the total time and the seek track follow it at once,
// as they follow the length at a song start.
void Player::songLengthChanged()
{
    Label7->setText(TimeRowText(MSound1.TotalTime()));
    fitSeekTrack();
}

// The per-song fields that every start fills: rates, the thumb back at the left, and the volume.
void Player::fillSongDisplay(bool thumbToTop)
{
    Label12->setText(QString::number(MSound1.Frequency()));
    Label13->setText(QString::number(MSound1.BitRate()));
    Picture11->setLeftTwips(0);
    if (thumbToTop) {
        Picture11->setTopTwips(0);
    }
    Picture11->setShown(true);
    if (program_.SavedVolume != 0) {
        Text2->setText(QString::number(program_.SavedVolume));
    } else {
        MSound1.SetVolume(50, 50);
        Text2->setText(QStringLiteral("50"));
        Text3->setText(QStringLiteral("50"));
        Label14->setText(QStringLiteral("10"));
    }
}

void Player::setPlayingImages()
{
    Shade &shade = program_.shade();
    shade.PlayS->setShown(false);
    shade.PauseS->setShown(true);
    shade.StopS->setShown(true);
    imgstop->setShown(true);
}

void Player::playButton()
{
    PlaylistModel &model = program_.playlist();
    if (!program_.LastFile.isEmpty()) {
        program_.CurrentFile = program_.LastFile;
        if (selectable(model.count(PlaylistModel::Pair::Normal), model.PlayIndex)) {
            model.ShowSong(PlaylistModel::Pair::Normal, model.PlayIndex);
        }
    } else {
        program_.CurrentFile = model.SongPath(PlaylistModel::Pair::Normal, 0);
        if (model.count(PlaylistModel::Pair::Normal) > 0) {
            model.ShowSong(PlaylistModel::Pair::Normal, 0);
        }
        model.PlayIndex = PlaylistModel::NextPosition(model.PlayIndex, model.count(PlaylistModel::Pair::Normal));
    }
    // With nothing that opens, the button leaves everything as it was but the volume keys.
    playChosenSong(songstart::PlayKey);
}

void Player::pauseButton()
{
    MSound1.Pause();
    imgPauseP->setShown(true);
    imgpause->setShown(false);
    Shade &shade = program_.shade();
    shade.PauseS->setShown(false);
    shade.PauseS2->setShown(true);
    transportChanged();
}

void Player::resumeButton()
{
    MSound1.Pause();
    imgpause->setShown(true);
    imgPauseP->setShown(false);
    Shade &shade = program_.shade();
    shade.PauseS->setShown(true);
    shade.PauseS2->setShown(false);
    transportChanged();
}

void Player::stopDown()
{
    // The paused look stays up after a stop; the engine is resumed before it stops either way.
    if (imgPauseP->isShown()) {
        MSound1.Pause();
    }
    stopSong();
    imgstop->setShown(false);
    Shade &shade = program_.shade();
    shade.StopS->setShown(false);
    imgplay->setShown(true);
    imgpause->setShown(true);
    imgPauseP->setShown(true);
    shade.PlayS->setShown(true);
    shade.PauseS->setShown(true);
    imgVolumeDown->setEnabled(false);
    imgVolumeUp->setEnabled(false);
    transportChanged();
}

void Player::stopUp()
{
    stopSong();
}

void Player::nextUp()
{
    stopSong();
    Nextsong();
}

void Player::previousUp()
{
    stopSong();
    PlaylistModel &model = program_.playlist();
    if (Shuffle1->isShown()) {
        model.PlayIndex = StepBack(model.PlayIndex, 2, model.count(PlaylistModel::Pair::Normal));
    } else {
        const int n = model.count(PlaylistModel::Pair::Shuffled);
        model.ShuffleIndex = StepBack(model.ShuffleIndex, n > ShufflePermutationLimit ? 1 : 2, n);
    }
    Previoussong();
}

void Player::playEnded()
{
    if (imgstop->isShown() && program_.shade().StopS->isShown()) {
        MSound1.CloseFile();
        Timer1.start();
        transportChanged();
        return;
    }
    FlattenTrace();
    program_.OutputLevel = 0;
}
