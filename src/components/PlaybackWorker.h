#pragma once

#include "components/AudioOutput.h"
#include "components/DecodeFeed.h"
#include "components/EngineClock.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class LevelMeter;
class Mp3Decoder;
struct Mp3Scan;
class PlayClock;

// The engine's work on its own thread: owns the open song's decoder and the output, starts, holds and ends runs
// of sound, keeps the output's buffer topped up, and tells the clock what is heard. Every member but the
// constructor and destructor runs on the engine thread.
//
// Its outputs come from outputs and its time from time: the program passes the sound server and the system clock.
// Where outputs gives none, an output refuses to start or one stops working (the sound server went away or takes
// nothing for two seconds in the middle of a song), the song
// is held where it was last heard and nothing moves; the worker asks for an output again after a pause that grows
// with every failed try, and the song goes on from there once one plays. soundLost and soundBack say when.
class PlaybackWorker : public QObject
{
    Q_OBJECT

public:
    PlaybackWorker(PlayClock &clock, LevelMeter &meter, const VolumeSetting &volume, AudioOutputFactory outputs,
                   const EngineClock &time);
    ~PlaybackWorker() override;

    // A new song, stopped at its beginning; nullptr leaves no song. The output stays for the next song.
    void load(std::unique_ptr<Mp3Decoder> decoder);
    // The exact length and frame index of the loaded song, counted after it was loaded.
    void applyScan(const Mp3Scan &scan);
    // Plays from frame; session names the run so that its end can be told from a later run's.
    void play(quint64 session, qint64 frame);
    void pause();
    void resume();
    // Ends the run; the song stays loaded and the position goes back to its beginning.
    void stop();
    // Moves to frame. A playing song goes on from there (as run session); a paused one stays paused there.
    void seek(quint64 session, qint64 frame);
    // The volume setting changed: the output takes it for what is heard from now on.
    void volumeChanged();
    // The name the sound server shows for what plays.
    void setTitle(const QString &title);

    // Lets go of the output, remembering where the sound was, before the engine thread is replaced: an output
    // belongs to the thread that made it. restoreOutput, on the new thread, picks up there.
    void releaseOutput();
    void restoreOutput();

    // Tops the output up and notices the end of the song. Returns the milliseconds until it wants to run again,
    // or -1 when nothing plays.
    int service();

signals:
    // The run session has played to the end of the song.
    void ended(quint64 session);
    // No output could be had, or the one there was stopped working: the song waits where it was last heard.
    // Said once until an output plays again.
    void soundLost();
    // An output plays again after soundLost.
    void soundBack();

private:
    enum class State { Stopped, Playing, Paused };

    void startRun(qint64 frame);
    void ensureOutput();
    void dropOutput();
    void fill();
    qint64 heardFrame();
    void report();
    int checkEnd();
    void loseSound(qint64 frame);
    qint64 msUntilRetry() const;
    bool stalled();

    PlayClock &clock_;
    LevelMeter &meter_;
    const VolumeSetting &volume_;
    AudioOutputFactory outputs_;
    const EngineClock &time_;
    DecodeFeed feed_;
    std::unique_ptr<Mp3Decoder> decoder_;
    std::unique_ptr<AudioOutput> output_;
    State state_ = State::Stopped;
    quint64 session_ = 0;
    // Song frame at which the running output began, and the song frames handed to it since.
    qint64 runStart_ = 0;
    qint64 handed_ = 0;
    // Samples decoded that the output did not take yet, interleaved.
    std::vector<qint16> carry_;
    bool songDone_ = false;
    // Where a paused song goes on after a seek, or where playing picks up after the thread was replaced.
    qint64 pendingFrame_ = -1;
    bool resumePlaying_ = false;
    // While the sound server cannot be reached: the song frame held, whether that was said, and when to ask again.
    qint64 heldFrame_ = -1;
    bool soundLost_ = false;
    qint64 retryDelayMs_ = 0;
    EngineClock::time_point retryAt_{};
    QString title_;
    // The last heard frame seen to move, and when: an output that stops taking the song counts as lost.
    qint64 progressFrame_ = 0;
    EngineClock::time_point progressAt_{};
    EngineClock::time_point drainStartedAt_{};
    qint64 drainDeadlineMs_ = -1;
};
