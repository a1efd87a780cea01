#pragma once

#include "components/AudioOutput.h"
#include "components/DecodeFeed.h"
#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/PlayClock.h"
#include "components/SongTags.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class EngineThread;
class LengthScan;
class PlaybackWorker;
class SoundServer;

// The engine as the user-interface thread sees it: every call returns at once. What can be known without the sound
// server (opening and reading the file: its length, rates and tags) is answered by the call itself; the work that
// needs the server is handed to the engine thread, and what comes of it returns as signals on the user-interface
// thread: the end of a song as playEnded (only for the run that is current), the loss of the sound and its return
// as soundLost and soundBack. Position and level are answered at once from what the engine thread last reported. A song
// whose length is not exact when it opens (no LAME/Xing header, or a file cut short of the one it has) is counted on a
// thread of its own while it plays; lengthChanged tells when the exact length is in.
class MSoundEngine : public QObject
{
    Q_OBJECT

public:
    // Plays on the outputs that outputs makes (the sound server's default device unless told otherwise) and goes
    // by the time that time tells.
    explicit MSoundEngine(AudioOutputFactory outputs = {}, const EngineClock &time = systemEngineClock());
    // The sound server's default device, on the one connection `server` keeps.
    static AudioOutputFactory serverOutputs(std::shared_ptr<SoundServer> server);
    ~MSoundEngine() override;

    bool open(const QString &path);
    void close();
    bool play();
    void togglePause();
    void stop();
    // Moves to a position given in tenths of a millisecond (clamped to the song).
    bool seekTenthsMs(qint64 tenths);

    void setVolume(int left, int right);
    // The name the sound server and its mixers show for what plays.
    void setTitle(const QString &title);
    // True from soundLost until soundBack: the song that plays waits for the sound server.
    bool isSoundLost() const { return soundLost_; }
    int volumeLeft() const { return volume_.left.load(); }
    int volumeRight() const { return volume_.right.load(); }
    int level() const;

    void setPriority(int level);
    int priority() const { return priority_; }

    bool isOpen() const { return state_ != State::Closed; }
    // True once the engine thread has run every call made so far: what they do to the output is done. One who
    // sets the engine's clock (a test stepping it) waits for this before moving it on.
    bool caughtUp() const { return done_.load(std::memory_order_acquire) == posted_; }
    qint64 positionMs() const;
    qint64 lengthMs() const;
    int bitRate() const { return bitRate_; }
    int rate() const { return rate_; }
    const SongTags &tags() const { return tags_; }
    QString errorString() const { return error_; }

signals:
    void playEnded();
    // No sound server can be reached: the song waits where it was last heard; said once until soundBack.
    void soundLost();
    // The sound plays again, from where it was last heard.
    void soundBack();
    // The open song's exact length replaced the one it opened with (an estimate, or a cut file's header's).
    void lengthChanged();

private:
    enum class State { Closed, Stopped, Playing, Paused };

    void onEngineThread(std::function<void()> work);
    // Sets the heard position to frame at rate now, runs work on the engine thread, and lets the engine's reports
    // move the position again once work is done.
    void jumpClockThen(qint64 frame, int rate, std::function<void()> work);
    std::unique_ptr<EngineThread> startThread();
    void respawnThread();
    void onEnded(quint64 session);
    void startLengthScan(const Mp3Decoder &decoder);
    void onScanned(quint64 song, const Mp3Scan &scan);

    PlayClock clock_;
    LevelMeter meter_;
    VolumeSetting volume_;
    std::unique_ptr<PlaybackWorker> worker_;
    std::unique_ptr<EngineThread> thread_;
    // The connection the engine plays on when it plays on the sound server: a hung server must not hold up the
    // end of the engine thread.
    std::shared_ptr<SoundServer> server_;
    // Calls handed to the engine thread, and those it has run.
    quint64 posted_ = 0;
    std::atomic<quint64> done_{0};
    int priority_ = 3;

    State state_ = State::Closed;
    quint64 session_ = 0;
    // Counts the songs opened, so that a scan's result reaches only the song it was made for.
    quint64 song_ = 0;
    std::unique_ptr<LengthScan> scan_;
    int rate_ = 0;
    qint64 lengthFrames_ = 0;
    int bitRate_ = 0;
    SongTags tags_;
    QString error_;
    bool soundLost_ = false;
};
