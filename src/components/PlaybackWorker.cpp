#include "components/PlaybackWorker.h"

#include "components/AudioOutput.h"
#include "components/DecodeStream.h"
#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/PlayClock.h"
#include "components/SilentSink.h"
#include "components/SinkOutput.h"

namespace {

// Past the time the held samples need to play out, how long the end of a song may take before it is called
// anyway: an output that stalls at the very end must not keep the song from ending.
constexpr qint64 EndGraceMs = 1500;
// A remainder this short counts as played out.
constexpr qint64 EndSlackMs = 5;

} // namespace

PlaybackWorker::PlaybackWorker(PlayClock &clock, LevelMeter &meter, const VolumeSetting &volume)
    : clock_(clock), meter_(meter)
{
    stream_ = new DecodeStream(meter, volume, this);
    stream_->setReadHandler([this] { report(); });
    stream_->setDrainedHandler([this] { onDrained(); });
    // A child, so that it moves with the worker to another thread.
    endTimer_.setParent(this);
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &PlaybackWorker::checkEnd);
}

PlaybackWorker::~PlaybackWorker()
{
    dropOutput();
    stream_->setDecoder(nullptr);
}

void PlaybackWorker::load(std::unique_ptr<Mp3Decoder> decoder)
{
    endTimer_.stop();
    draining_ = false;
    dropOutput();
    stream_->setDecoder(nullptr);
    decoder_ = std::move(decoder);
    stream_->setDecoder(decoder_.get());
    meter_.clear();
    state_ = State::Stopped;
    pendingFrame_ = -1;
    resumePlaying_ = false;
    // A new song tries the sound server again, even after the last one lost it.
    silentOnly_ = false;
    clock_.restart(0, decoder_ ? decoder_->rate() : 0);
}

void PlaybackWorker::play(quint64 session, qint64 frame)
{
    if (!decoder_)
        return;
    session_ = session;
    pendingFrame_ = -1;
    state_ = State::Playing;
    startRun(frame);
}

void PlaybackWorker::pause()
{
    if (state_ != State::Playing)
        return;
    state_ = State::Paused;
    endTimer_.stop();
    if (output_)
        output_->suspend();
    report();
}

void PlaybackWorker::resume()
{
    if (state_ != State::Paused)
        return;
    state_ = State::Playing;
    if (pendingFrame_ >= 0 || !output_) {
        const qint64 frame = pendingFrame_ >= 0 ? pendingFrame_ : clock_.heardFrame();
        pendingFrame_ = -1;
        startRun(frame);
        return;
    }
    output_->resume();
    report();
    if (draining_) {
        drainClock_.start();
        drainDeadlineMs_ = -1;
        checkEnd();
    }
}

void PlaybackWorker::stop()
{
    endTimer_.stop();
    draining_ = false;
    if (output_)
        output_->stop();
    state_ = State::Stopped;
    pendingFrame_ = -1;
    meter_.clear();
    clock_.restart(0, decoder_ ? decoder_->rate() : 0);
}

void PlaybackWorker::seek(quint64 session, qint64 frame)
{
    if (!decoder_)
        return;
    frame = qBound<qint64>(0, frame, decoder_->lengthFrames());
    session_ = session;
    switch (state_) {
    case State::Playing:
        startRun(frame);
        break;
    case State::Paused:
        // What the paused output holds belongs to the old place: it goes, and the resume starts afresh here.
        endTimer_.stop();
        draining_ = false;
        if (output_)
            output_->stop();
        pendingFrame_ = frame;
        meter_.clear();
        clock_.restart(frame, decoder_->rate());
        break;
    case State::Stopped:
        clock_.restart(frame, decoder_->rate());
        break;
    }
}

void PlaybackWorker::moveOutputlessTo(QThread *thread)
{
    if (state_ != State::Stopped && pendingFrame_ < 0)
        pendingFrame_ = clock_.heardFrame();
    resumePlaying_ = state_ == State::Playing;
    if (state_ == State::Playing)
        state_ = State::Paused;
    endTimer_.stop();
    draining_ = false;
    dropOutput();
    moveToThread(thread);
}

void PlaybackWorker::resumeOnThread()
{
    if (!resumePlaying_)
        return;
    resumePlaying_ = false;
    resume();
}

bool PlaybackWorker::startRun(qint64 frame)
{
    endTimer_.stop();
    draining_ = false;
    if (output_)
        output_->stop();
    const qint64 reached = decoder_->seek(frame);
    runStart_ = reached >= 0 ? reached : decoder_->position();
    meter_.clear();
    clock_.restart(runStart_, decoder_->rate());
    stream_->beginRun();
    if (!ensureOutput())
        return false;
    if (!output_->start(stream_)) {
        // The sound server would not take the stream: the song plays on silently rather than not at all.
        silentOnly_ = true;
        dropOutput();
        stream_->beginRun();
        if (!ensureOutput() || !output_->start(stream_))
            return false;
    }
    report();
    return true;
}

bool PlaybackWorker::ensureOutput()
{
    QAudioFormat format;
    format.setSampleRate(decoder_->rate());
    format.setChannelCount(decoder_->channels());
    format.setSampleFormat(QAudioFormat::Int16);
    if (output_ && output_->format() == format)
        return true;
    dropOutput();
    if (!silentOnly_)
        output_ = SinkOutput::create(format);
    if (!output_)
        output_ = std::make_unique<SilentSink>(format);
    // Queued: the failing output is still inside its own signal, and it is about to be replaced.
    connect(output_.get(), &AudioOutput::failed, this, &PlaybackWorker::onOutputFailed, Qt::QueuedConnection);
    return true;
}

void PlaybackWorker::dropOutput()
{
    if (!output_)
        return;
    output_->disconnect(this);
    output_->stop();
    output_.reset();
}

qint64 PlaybackWorker::heardFrame()
{
    if (!output_ || !decoder_)
        return clock_.heardFrame();
    const qint64 played = output_->playedUSecs() * decoder_->rate() / 1'000'000;
    return runStart_ + qBound<qint64>(0, played, stream_->handedFrames());
}

void PlaybackWorker::report()
{
    if (!output_ || !decoder_ || state_ == State::Stopped)
        return;
    clock_.report(heardFrame(), runStart_ + stream_->handedFrames(), state_ == State::Playing);
}

void PlaybackWorker::onDrained()
{
    if (state_ == State::Stopped || draining_)
        return;
    draining_ = true;
    drainClock_.start();
    drainDeadlineMs_ = -1;
    if (state_ == State::Playing)
        checkEnd();
}

void PlaybackWorker::checkEnd()
{
    if (!draining_ || state_ != State::Playing || !decoder_)
        return;
    report();
    const qint64 end = runStart_ + stream_->handedFrames();
    const qint64 remainingMs = (end - heardFrame()) * 1000 / decoder_->rate();
    // The deadline counts from the moment the song ran out (or playing resumed), plus what was still held then.
    if (drainDeadlineMs_ < 0)
        drainDeadlineMs_ = remainingMs + EndGraceMs;
    if (remainingMs > EndSlackMs && drainClock_.elapsed() < drainDeadlineMs_) {
        endTimer_.start(int(remainingMs + EndSlackMs));
        return;
    }
    draining_ = false;
    if (output_)
        output_->stop();
    state_ = State::Stopped;
    clock_.report(end, end, false);
    emit ended(session_);
}

void PlaybackWorker::onOutputFailed()
{
    if (!decoder_)
        return;
    const qint64 frame = clock_.heardFrame();
    silentOnly_ = true;
    dropOutput();
    if (state_ == State::Playing)
        startRun(frame);
    else if (state_ == State::Paused)
        pendingFrame_ = frame;
}
