#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class AudioOutput;
class DecodeStream;
class LevelMeter;
class Mp3Decoder;
class PlayClock;
struct VolumeSetting;

// The engine's work on its own thread: owns the open song's decoder and the output, starts, holds and ends runs
// of sound, and tells the clock what is heard. Every member runs on the engine thread.
class PlaybackWorker : public QObject
{
    Q_OBJECT

public:
    PlaybackWorker(PlayClock &clock, LevelMeter &meter, const VolumeSetting &volume);
    ~PlaybackWorker() override;

    // A new song, stopped at its beginning; nullptr leaves no song.
    void load(std::unique_ptr<Mp3Decoder> decoder);
    // Plays from frame; session names the run so that its end can be told from a later run's.
    void play(quint64 session, qint64 frame);
    void pause();
    void resume();
    // Ends the run; the song stays loaded and the position goes back to its beginning.
    void stop();
    // Moves to frame. A playing song goes on from there (as run session); a paused one stays paused there.
    void seek(quint64 session, qint64 frame);

    // Lets go of the output and moves to thread, remembering where the sound was; resumeOnThread picks up there.
    // The output cannot move with the worker: it belongs to the thread that made it.
    void moveOutputlessTo(QThread *thread);
    void resumeOnThread();

signals:
    // The run session has played to the end of the song.
    void ended(quint64 session);

private:
    enum class State { Stopped, Playing, Paused };

    bool startRun(qint64 frame);
    void dropOutput();
    bool ensureOutput();
    qint64 heardFrame();
    void report();
    void onDrained();
    void checkEnd();
    void onOutputFailed();

    PlayClock &clock_;
    LevelMeter &meter_;
    std::unique_ptr<Mp3Decoder> decoder_;
    std::unique_ptr<AudioOutput> output_;
    DecodeStream *stream_ = nullptr;
    State state_ = State::Stopped;
    quint64 session_ = 0;
    // Song frame at which the running output began.
    qint64 runStart_ = 0;
    // Where a paused song goes on after a seek, or a moved worker picks up.
    qint64 pendingFrame_ = -1;
    bool resumePlaying_ = false;
    bool silentOnly_ = false;
    bool draining_ = false;
    QElapsedTimer drainClock_;
    qint64 drainDeadlineMs_ = -1;
    QTimer endTimer_;
};
