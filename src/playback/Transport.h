#pragma once

#include "components/MSound.h"
#include "playback/SongStart.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class PlaylistModel;
class RandomSource;

// What the transport keys show, on the main window and the compact window alike. The state alone does not say it:
// the resume key stays lit after a stop until the next resume or song start, and a start by the Play key leaves it
// lit behind the pause key.
struct TransportKeys {
    bool play = true;    // imgplay, PlayS
    bool pause = true;   // imgpause, PauseS; in front of the resume key
    bool resume = false; // imgPauseP
    // PauseS2, the compact window's resume key behind PauseS: lit by a pause, put out by a resume alone.
    bool compactResume = true;
    bool stop = true;   // imgstop, StopS
    bool volume = true; // imgVolumeDown and imgVolumeUp take presses
    bool operator==(const TransportKeys &) const = default;
};

// The volume as the main window shows it. The right channel's figure is the one the volume rules step from, and a
// song start may show the saved volume there while the engine keeps another; before the first song there is none.
struct VolumeShown {
    std::optional<int> right;
    std::optional<int> left;
    // The indicator beside "Vol": the right channel's figure divided by 5.
    int indicator = 10;
    bool operator==(const VolumeShown &) const = default;
};

// The player's transport: the engine, the transport state, the song that plays and the song that Play restarts,
// the volume, and the routines that start, pause, resume, stop, step and end songs. It is no window: the main
// window, the compact window, the playlist window, the tray and the media-player interface show what it holds and
// call its routines, and learn of every change from its signals.
class Transport : public QObject
{
    Q_OBJECT

public:
    enum class State {
        // Before the first song, after the Stop key, and once nothing of the list could be played.
        Stopped,
        Playing,
        Paused,
        // A song ended and the next starts when the pause between songs is over.
        BetweenSongs,
        // An entry of the list could not be played; the next is tried when the pause between songs is over.
        PassingOver,
        // A song plays, but no sound server can be reached: it waits where it was last heard, and goes on (Playing
        // again) once the engine reaches one.
        WaitingForSound,
    };
    // The song-start routines differ only in how they step through the shuffled order: the main window's Playit
    // lets Shuffleit pick the song in a long shuffled list, the playlist window's always plays the row it was
    // given and then steps on.
    enum class Start { Playit, PlaylistPlayit, Nextsong, Previoussong };

    // The engine plays on what `engine` names: the sound server and the system clock when it is left empty.
    Transport(PlaylistModel &songs, RandomSource &random, EngineSetup engine = {}, QObject *parent = nullptr);
    ~Transport() override;

    MSound &engine() { return engine_; }
    const MSound &engine() const { return engine_; }

    State state() const { return state_; }
    // Whether a song is heard, or the list goes on to its next song after a song that was heard.
    bool playing() const { return state_ == State::Playing || state_ == State::BetweenSongs; }
    const TransportKeys &keys() const { return keys_; }
    // Whether the now-playing display follows the engine: on from a song start until Stop, Next or Previous.
    bool refreshing() const { return refreshing_; }
    const VolumeShown &volume() const { return volume_; }
    // The pause between songs (BetweenSongs, PassingOver): a single shot that starts the next song when it fires.
    QTimer &pauseBetweenSongs() { return betweenSongs_; }

    // Song starts: the entry the positions point at, one entry on, or the entry Previous stepped back to.
    bool Playit() { return startSong(Start::Playit); }
    bool Nextsong() { return startSong(Start::Nextsong); }
    bool Previoussong() { return startSong(Start::Previoussong); }
    // The one routine behind the playlist's song starts. An entry that cannot be played is passed over: after
    // the pause between songs the next entry is tried, and once every entry of the list has failed in a row,
    // the transport stops.
    bool startSong(Start routine);

    // The keys. Play restarts the song last started, or the first of the list; Stop's press stops (and lights the
    // resume key), its release stops the engine once more; Next and Previous stop and step.
    void play();
    void pause();
    void resume();
    void stop();
    void stopRelease();
    void next();
    void previous();
    // The compact window's Play key: the song last started, from its beginning, without consulting the list.
    void replay();

    // Stops the engine and the now-playing refresh that follows it, as Next, Previous and a double click do.
    void stopSong();
    // Stops the engine alone: the refresh and the keys stay as they are.
    void stopEngine();
    // Forgets the song that plays, as the list's own starts do before they choose another.
    void clearCurrentSong();
    // Moves the play position to `position` x 0.9 ms.
    void seek(qint32 position);
    // One volume step up or down by `step`, from the right channel's shown figure (the engine's own volume when
    // none is shown yet); only a step that does not clamp becomes the saved volume.
    void stepVolume(bool up, int step);
    // Both channels at `volume` (0 to 100), kept as the saved volume, as a desktop's volume control sets it.
    void setVolume(int volume);

    // The program-wide song state.
    QString CurrentFile;
    QString LastFile;
    QString CurrentFileName;
    QString TitleBanner;
    QString MarqueeText;
    // The volume the user chose last, 0 when none: a song start at 0 plays at 50.
    qint16 SavedVolume = 0;

signals:
    void stateChanged(Transport::State state);
    void keysChanged();
    void refreshingChanged(bool on);
    void volumeChanged();
    // A song start begins: the level display starts its animation afresh.
    void songStarting();
    // A song plays, started in the way `style` describes; the windows fill the song's fields as it says.
    void songStarted(const SongStartStyle &style);
    // The engine reported the end of a song while the transport was stopped: nothing follows but the level
    // display lying flat.
    void endedWhileStopped();
    // The song's length is now the exact one.
    void songLengthChanged();
    // Anything that a report of the transport (the media-player interface) shows may have changed.
    void changed();
    // The engine lost the sound server (or found none) while a song was meant to play; once until the sound is back.
    void soundLost();

private:
    bool playChosenSong(const SongStartStyle &style, bool shuffled = false);
    bool chooseSong(Start routine, bool &shuffled);
    void passOver();
    void playEnded();
    void setState(State state);
    // Playing, or WaitingForSound while the engine has no sound server.
    void showPlaying();
    void setKeys(const TransportKeys &keys);
    void setRefreshing(bool on);
    void setVolumeShown(const VolumeShown &volume);
    void showStopped();
    void showStoppedKeys();

    PlaylistModel &songs_;
    RandomSource &random_;
    MSound engine_;
    // The pause between songs: three steps of 800 ms.
    QTimer betweenSongs_;
    State state_ = State::Stopped;
    TransportKeys keys_;
    bool refreshing_ = false;
    VolumeShown volume_;
    // Starts of the list that failed one after the other since a song last played.
    int failedStarts_ = 0;
};
