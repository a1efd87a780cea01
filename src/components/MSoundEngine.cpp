#include "components/MSoundEngine.h"

#include "components/EngineLog.h"
#include "components/EngineThread.h"
#include "components/LengthScan.h"
#include "components/Mp3Decoder.h"
#include "components/PlaybackWorker.h"
#include "components/SinkOutput.h"
#include "components/SoundServer.h"
#include "components/ThreadPriority.h"
#include "components/Volume.h"

namespace
{

constexpr int NormalPriority = int(PriorityLevel::Normal);

} // namespace

MSoundEngine::MSoundEngine(AudioOutputFactory outputs, const EngineClock &time) : clock_(time)
{
    if (!outputs) {
        server_ = std::make_shared<SoundServer>();
        outputs = serverOutputs(server_);
    }
    worker_ = std::make_unique<PlaybackWorker>(clock_, meter_, volume_, std::move(outputs), time);
    // The worker emits from the engine thread; what it says arrives here as events of this thread.
    connect(worker_.get(), &PlaybackWorker::ended, this, &MSoundEngine::onEnded, Qt::QueuedConnection);
    connect(
        worker_.get(), &PlaybackWorker::soundLost, this,
        [this] {
            soundLost_ = true;
            emit soundLost();
        },
        Qt::QueuedConnection);
    connect(
        worker_.get(), &PlaybackWorker::soundBack, this,
        [this] {
            soundLost_ = false;
            emit soundBack();
        },
        Qt::QueuedConnection);
    thread_ = startThread();
}

AudioOutputFactory MSoundEngine::serverOutputs(std::shared_ptr<SoundServer> server)
{
    // The connection is made on the first song, on the engine thread, and kept for the engine's life.
    return [server](const SoundFormat &format) -> std::unique_ptr<AudioOutput> {
        return SinkOutput::create(server, format);
    };
}

MSoundEngine::~MSoundEngine()
{
    scan_.reset();
    // The output belongs to the engine thread and goes with it.
    onEngineThread([this] { worker_->releaseOutput(); });
    if (server_)
        server_->giveUpWaits();
    thread_->finish();
}

// The position the windows read is set at once on this thread and held there until the engine thread has done what
// moved it, so that a report from before the call cannot undo it.
void MSoundEngine::jumpClockThen(qint64 frame, int rate, std::function<void()> work)
{
    clock_.jump(frame, rate);
    onEngineThread([this, work = std::move(work)] {
        work();
        clock_.settle();
    });
}

void MSoundEngine::onEngineThread(std::function<void()> work)
{
    ++posted_;
    thread_->post([this, work = std::move(work)] {
        work();
        done_.fetch_add(1, std::memory_order_release);
    });
}

std::unique_ptr<EngineThread> MSoundEngine::startThread()
{
    auto thread = std::make_unique<EngineThread>([worker = worker_.get()] { return worker->service(); });
    thread->launch();
    return thread;
}

bool MSoundEngine::open(const QString &path)
{
    ++session_;
    ++song_;
    scan_.reset();
    QString error;
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(path, error);
    if (!decoder) {
        close();
        error_ = error;
        return false;
    }
    rate_ = decoder->rate();
    lengthFrames_ = decoder->lengthFrames();
    bitRate_ = decoder->bitRate();
    tags_ = readSongTags(path);
    error_.clear();
    if (!decoder->lengthExact())
        startLengthScan(*decoder);
    // A function object must be copyable: the decoder travels in a shared holder.
    auto holder = std::make_shared<std::unique_ptr<Mp3Decoder>>(std::move(decoder));
    jumpClockThen(0, rate_, [this, holder] { worker_->load(std::move(*holder)); });
    state_ = State::Stopped;
    return true;
}

void MSoundEngine::close()
{
    ++session_;
    ++song_;
    scan_.reset();
    jumpClockThen(0, 0, [this] { worker_->load(nullptr); });
    state_ = State::Closed;
    rate_ = 0;
    lengthFrames_ = 0;
    bitRate_ = 0;
    tags_ = SongTags();
}

bool MSoundEngine::play()
{
    if (state_ == State::Closed)
        return false;
    const quint64 session = ++session_;
    jumpClockThen(0, rate_, [this, session] { worker_->play(session, 0); });
    state_ = State::Playing;
    return true;
}

void MSoundEngine::togglePause()
{
    if (state_ == State::Playing) {
        // The position stands from the press on, whatever the output still plays out before it holds.
        jumpClockThen(clock_.heardFrame(), rate_, [this] { worker_->pause(); });
        state_ = State::Paused;
    } else if (state_ == State::Paused) {
        onEngineThread([this] { worker_->resume(); });
        state_ = State::Playing;
    }
}

void MSoundEngine::stop()
{
    if (state_ == State::Closed)
        return;
    ++session_;
    jumpClockThen(0, rate_, [this] { worker_->stop(); });
    state_ = State::Stopped;
}

bool MSoundEngine::seekTenthsMs(qint64 tenths)
{
    if (state_ == State::Closed)
        return false;
    const qint64 frame = qBound<qint64>(0, (tenths * rate_ + 5000) / 10000, lengthFrames_);
    const quint64 session = ++session_;
    jumpClockThen(frame, rate_, [this, session, frame] { worker_->seek(session, frame); });
    return true;
}

void MSoundEngine::setVolume(int left, int right)
{
    volume_.left.store(qBound(0, left, 100));
    volume_.right.store(qBound(0, right, 100));
    onEngineThread([this] { worker_->volumeChanged(); });
}

void MSoundEngine::setTitle(const QString &title)
{
    onEngineThread([this, title] { worker_->setTitle(title); });
}

int MSoundEngine::level() const
{
    if (state_ != State::Playing)
        return 0;
    return meter_.levelAt(clock_.heardFrame(), gainForVolume(volume_.left.load()), gainForVolume(volume_.right.load()));
}

qint64 MSoundEngine::positionMs() const
{
    if (state_ == State::Closed || rate_ <= 0)
        return 0;
    return qMin(clock_.heardFrame(), lengthFrames_) * 1000 / rate_;
}

qint64 MSoundEngine::lengthMs() const
{
    return rate_ > 0 ? lengthFrames_ * 1000 / rate_ : 0;
}

void MSoundEngine::setPriority(int level)
{
    level = qBound(0, level, 6);
    int held = applyThreadPriority(thread_->tid(), level);
    if (held < 0) {
        // The thread was lowered before, and this system lets no one raise it again. A fresh thread starts at
        // the program's own priority; the sound picks up where it was.
        respawnThread();
        held = applyThreadPriority(thread_->tid(), level);
    }
    // Expected for a user without the right to raise a thread, on every start with such a choice: said only when
    // the engine's log is switched on, not on every terminal.
    if (held != level)
        qCInfo(lcEngine) << "the system refused priority level" << level << "for the engine thread; it runs at"
                         << (held < 0 ? NormalPriority : held);
    priority_ = held < 0 ? NormalPriority : held;
}

void MSoundEngine::respawnThread()
{
    // The output belongs to the old thread: it goes with it, and the new thread makes its own.
    onEngineThread([this] { worker_->releaseOutput(); });
    if (server_)
        server_->giveUpWaits();
    thread_->finish();
    if (server_)
        server_->carryOn();
    thread_ = startThread();
    onEngineThread([this] { worker_->restoreOutput(); });
}

void MSoundEngine::onEnded(quint64 session)
{
    if (session != session_ || (state_ != State::Playing && state_ != State::Paused))
        return;
    state_ = State::Stopped;
    emit playEnded();
}

// The scan's result comes back to this thread as an event, and only while the song it counted is still the open one.
void MSoundEngine::startLengthScan(const Mp3Decoder &decoder)
{
    UniqueFd fd = decoder.duplicateFile();
    if (!fd.valid()) {
        qCWarning(lcEngine) << "no descriptor for the length scan; the estimated length stays";
        return;
    }
    scan_ = std::make_unique<LengthScan>(std::move(fd), this,
                                         [this, song = song_](const Mp3Scan &scan) { onScanned(song, scan); });
}

void MSoundEngine::onScanned(quint64 song, const Mp3Scan &scan)
{
    if (song != song_ || state_ == State::Closed)
        return;
    lengthFrames_ = scan.lengthFrames;
    if (scan.bitRate > 0)
        bitRate_ = scan.bitRate;
    onEngineThread([this, scan] { worker_->applyScan(scan); });
    emit lengthChanged();
}
