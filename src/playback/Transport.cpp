#include "playback/Transport.h"

#include "core/FileName.h"
#include "playback/NowPlaying.h"
#include "playback/PlaybackLog.h"
#include "playlist/PlaylistModel.h"
#include "playlist/Shuffle.h"

#include <unistd.h>

namespace
{

// The pause between songs: three steps of 800 ms.
constexpr int BetweenSongsMs = 3 * 800;
// A song start with no saved volume plays at this volume.
constexpr int StartingVolume = 50;

// A position the list does not have names no song: the song start ends there.
bool selectable(int count, int position)
{
    return position >= -1 && position < count;
}

VolumeShown shownFromEngine(const MSound &engine)
{
    return {engine.VolumeRight(), engine.VolumeLeft(), engine.VolumeRight() / 5};
}

} // namespace

Transport::Transport(PlaylistModel &songs, RandomSource &random, EngineSetup engine, QObject *parent)
    : QObject(parent), songs_(songs), random_(random), engine_(std::move(engine))
{
    engine_.setObjectName(QStringLiteral("MSound1"));
    betweenSongs_.setObjectName(QStringLiteral("betweenSongs"));
    betweenSongs_.setSingleShot(true);
    betweenSongs_.setInterval(BetweenSongsMs);
    // Coarse timers may fire up to 5 % early; the pause between songs keeps its stated length.
    betweenSongs_.setTimerType(Qt::PreciseTimer);
    connect(&betweenSongs_, &QTimer::timeout, this, [this] { Playit(); });
    connect(&engine_, &MSound::PlayEnded, this, &Transport::playEnded);
    connect(&engine_, &MSound::SoundLost, this, [this] {
        if (state_ == State::Playing) {
            setState(State::WaitingForSound);
            emit changed();
        }
        emit soundLost();
    });
    connect(&engine_, &MSound::SoundBack, this, [this] {
        if (state_ == State::WaitingForSound) {
            setState(State::Playing);
            emit changed();
        }
    });
    connect(&engine_, &MSound::SongLengthChanged, this, [this] {
        emit songLengthChanged();
        emit changed();
    });
}

Transport::~Transport() = default;

bool Transport::startSong(Start routine)
{
    emit songStarting();
    MarqueeText.clear();
    bool shuffled = false;
    if (!chooseSong(routine, shuffled)) {
        // The position names no entry: the list is empty, or shorter than the position.
        qCWarning(lcPlayback) << "no song to start at this place of the list; stopped";
        failedStarts_ = 0;
        showStopped();
        return false;
    }
    if (!playChosenSong(songstart::FromPlaylist, shuffled)) {
        passOver();
        return false;
    }
    return true;
}

// Takes the song the routine starts from the order in force and highlights it; the position steps already made
// stay made when the position names no entry.
bool Transport::chooseSong(Start routine, bool &shuffled)
{
    PlaylistModel &model = songs_;
    shuffled = model.ShuffleMode;
    if (!shuffled) {
        const int count = model.count(PlaylistModel::Pair::Normal);
        CurrentFile = model.SongPath(PlaylistModel::Pair::Normal, model.PlayIndex);
        if (!selectable(count, model.PlayIndex) || count == 0) {
            return false;
        }
        model.SelectSong(PlaylistModel::Pair::Normal, model.PlayIndex);
        model.PlayIndex = PlaylistModel::NextPosition(model.PlayIndex, count);
        return true;
    }
    const int n = model.count(PlaylistModel::Pair::Shuffled);
    auto advance = [&model, n] { model.ShuffleIndex = PlaylistModel::NextPosition(model.ShuffleIndex, n); };
    // A long shuffled list is walked at random; the playlist window's Playit plays the row it was given.
    if (n > ShufflePermutationLimit) {
        if (routine == Start::Playit) {
            Shuffleit(model, random_);
        } else if (routine == Start::Nextsong) {
            advance();
        }
    }
    CurrentFile = model.SongPath(PlaylistModel::Pair::Shuffled, model.ShuffleIndex);
    if (!selectable(n, model.ShuffleIndex) || n == 0) {
        return false;
    }
    model.SelectSong(PlaylistModel::Pair::Shuffled, model.ShuffleIndex);
    if (n <= ShufflePermutationLimit || routine == Start::PlaylistPlayit) {
        advance();
    }
    return true;
}

// Opens CurrentFile, plays it and shows it as playing, in the way `style` describes. A song that does not open
// leaves everything as it was, apart from what the style sets before opening.
bool Transport::playChosenSong(const SongStartStyle &style, bool shuffled)
{
    if (style.lastFileBeforeOpening) {
        LastFile = CurrentFile;
    }
    TransportKeys keys = keys_;
    if (style.volumeKeysBeforeOpening) {
        keys.volume = true;
        setKeys(keys);
    }
    const bool opened = engine_.OpenFile(CurrentFile);
    if (opened) {
        engine_.SetStreamTitle(FileNameOf(CurrentFile));
    }
    if (!opened || !engine_.Play()) {
        qCWarning(lcPlayback) << "cannot play" << CurrentFile << ":" << engine_.errorString();
        emit changed();
        return false;
    }
    failedStarts_ = 0;
    keys.volume = true;
    // Every start runs the refresh afresh, a full 500 ms to its first step.
    refreshing_ = true;
    emit refreshingChanged(true);
    if (!style.lastFileBeforeOpening) {
        LastFile = CurrentFile;
    }
    CurrentFileName = FileNameOf(CurrentFile);
    TitleBanner = MakeTitleBanner(CurrentFileName, shuffled ? style.shuffledLeadingBlanks : style.leadingBlanks,
                                  style.trailingBlanks);
    if (style.fillsSongFields) {
        if (SavedVolume != 0) {
            VolumeShown shown = volume_;
            shown.right = SavedVolume;
            setVolumeShown(shown);
        } else {
            engine_.SetVolume(StartingVolume, StartingVolume);
            setVolumeShown({StartingVolume, StartingVolume, StartingVolume / 5});
        }
    }
    MarqueeText = TitleBanner;
    keys.play = false;
    keys.pause = true;
    if (style.clearsPausedLook) {
        keys.resume = false;
    }
    keys.stop = true;
    setKeys(keys);
    showPlaying();
    emit songStarted(style);
    emit changed();
    return true;
}

// An entry that does not play is passed over: the list goes on after the pause between songs, showing meanwhile
// that nothing plays, until every entry of the order in force has failed one after the other.
void Transport::passOver()
{
    ++failedStarts_;
    const int count = songs_.count(songs_.ShuffleMode ? PlaylistModel::Pair::Shuffled : PlaylistModel::Pair::Normal);
    if (failedStarts_ >= count) {
        qCWarning(lcPlayback) << "no entry of the list can be played; stopped";
        failedStarts_ = 0;
        showStopped();
        return;
    }
    qCWarning(lcPlayback) << "passed over" << CurrentFile << "; the next entry follows";
    engine_.Stop();
    setRefreshing(false);
    showStoppedKeys();
    setState(State::PassingOver);
    emit changed();
    betweenSongs_.start();
}

// The transport stops and shows it, as the Stop key does.
void Transport::showStopped()
{
    engine_.Stop();
    setRefreshing(false);
    showStoppedKeys();
    setState(State::Stopped);
    emit changed();
}

void Transport::showStoppedKeys()
{
    TransportKeys keys = keys_;
    keys.play = true;
    keys.pause = true;
    keys.resume = true;
    keys.stop = false;
    keys.volume = false;
    setKeys(keys);
}

void Transport::stopSong()
{
    engine_.Stop();
    setRefreshing(false);
    emit changed();
}

void Transport::stopEngine()
{
    engine_.Stop();
}

void Transport::clearCurrentSong()
{
    CurrentFile.clear();
    MarqueeText.clear();
}

void Transport::play()
{
    PlaylistModel &model = songs_;
    const int count = model.count(PlaylistModel::Pair::Normal);
    // The Play key highlights the row in the list box alone: the row picked last stays.
    if (!LastFile.isEmpty()) {
        CurrentFile = LastFile;
        if (selectable(count, model.PlayIndex)) {
            model.ShowSong(PlaylistModel::Pair::Normal, model.PlayIndex);
        }
    } else {
        CurrentFile = model.SongPath(PlaylistModel::Pair::Normal, 0);
        if (count > 0) {
            model.ShowSong(PlaylistModel::Pair::Normal, 0);
        }
        model.PlayIndex = PlaylistModel::NextPosition(model.PlayIndex, count);
    }
    // With nothing that opens, the key leaves everything as it was but the volume keys.
    playChosenSong(songstart::PlayKey);
}

void Transport::pause()
{
    engine_.Pause();
    TransportKeys keys = keys_;
    keys.resume = true;
    keys.compactResume = true;
    keys.pause = false;
    setKeys(keys);
    if (state_ == State::Playing || state_ == State::WaitingForSound) {
        setState(State::Paused);
    }
    emit changed();
}

void Transport::resume()
{
    engine_.Pause();
    TransportKeys keys = keys_;
    keys.pause = true;
    keys.resume = false;
    keys.compactResume = false;
    setKeys(keys);
    if (state_ == State::Paused) {
        showPlaying();
    }
    emit changed();
}

void Transport::stop()
{
    // The resume key stays lit after a stop; the engine is resumed before it stops either way.
    if (keys_.resume) {
        engine_.Pause();
    }
    showStopped();
}

void Transport::stopRelease()
{
    stopSong();
}

void Transport::next()
{
    stopSong();
    Nextsong();
}

void Transport::previous()
{
    stopSong();
    PlaylistModel &model = songs_;
    if (!model.ShuffleMode) {
        model.PlayIndex = StepBack(model.PlayIndex, 2, model.count(PlaylistModel::Pair::Normal));
    } else {
        const int n = model.count(PlaylistModel::Pair::Shuffled);
        model.ShuffleIndex = StepBack(model.ShuffleIndex, n > ShufflePermutationLimit ? 1 : 2, n);
    }
    Previoussong();
}

// With no song to open (none started yet, or its file gone) nothing changes, and a song that plays plays on: the
// file is looked for before the engine lets go of the open one.
void Transport::replay()
{
    if (CurrentFile.isEmpty()) {
        qCWarning(lcPlayback) << "Replay: no song has started yet";
        return;
    }
    if (::access(filename::encode(CurrentFile).constData(), R_OK) != 0) {
        qCWarning(lcPlayback) << "Replay: cannot read" << CurrentFile;
        return;
    }
    playChosenSong(songstart::Replay);
}

void Transport::seek(qint32 position)
{
    engine_.Seek(position);
    emit changed();
}

void Transport::stepVolume(bool up, int step)
{
    // Before the first song no figure is shown yet; the step starts from the engine's own volume then.
    const int right = volume_.right.value_or(engine_.VolumeRight());
    const VolumeTarget target = StepVolumeTarget(up, step, right, engine_.VolumeLeft(), engine_.VolumeRight());
    engine_.SetVolume(target.left, target.right);
    const VolumeShown shown = shownFromEngine(engine_);
    if (target.stepping) {
        SavedVolume = static_cast<qint16>(*shown.right);
    }
    setVolumeShown(shown);
    emit changed();
}

void Transport::setVolume(int volume)
{
    engine_.SetVolume(volume, volume);
    const VolumeShown shown = shownFromEngine(engine_);
    SavedVolume = static_cast<qint16>(*shown.right);
    setVolumeShown(shown);
    emit changed();
}

// The end of a song that plays starts the pause before the next; an end after a stop only lays the level display
// flat.
void Transport::playEnded()
{
    if (state_ == State::Playing || state_ == State::Paused || state_ == State::WaitingForSound) {
        engine_.CloseFile();
        betweenSongs_.start();
        setState(State::BetweenSongs);
        emit changed();
        return;
    }
    emit endedWhileStopped();
}

void Transport::setState(State state)
{
    if (state_ == state) {
        return;
    }
    state_ = state;
    emit stateChanged(state);
}

// The engine says when it has no sound server; until it finds one again, nothing is heard and the state says so.
void Transport::showPlaying()
{
    setState(engine_.IsSoundLost() ? State::WaitingForSound : State::Playing);
}

void Transport::setKeys(const TransportKeys &keys)
{
    if (keys_ == keys) {
        return;
    }
    keys_ = keys;
    emit keysChanged();
}

void Transport::setRefreshing(bool on)
{
    if (refreshing_ == on) {
        return;
    }
    refreshing_ = on;
    emit refreshingChanged(on);
}

void Transport::setVolumeShown(const VolumeShown &volume)
{
    if (volume_ == volume) {
        return;
    }
    volume_ = volume;
    emit volumeChanged();
}
