#include "components/PlaybackWorker.h"

#include "components/EngineLog.h"
#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/PlayClock.h"
#include "components/Volume.h"

#include <algorithm>

namespace
{

// Frames decoded per step while topping up.
constexpr qint64 ChunkFrames = 4096;
// How soon the buffer is topped up again: when about half of what it holds has played, within these bounds. Four
// wakes a second keep a 500 ms buffer well filled; each tops it up in one go, so the thread sleeps in long steps.
constexpr qint64 MinWakeMs = 20;
constexpr qint64 MaxFillWakeMs = 250;
// How often the end of a song is looked for while its last samples play out.
constexpr qint64 MaxWakeMs = 150;
// Past the time the held samples need to play out, how long the end of a song may take before it is called
// anyway: an output that stalls at the very end must not keep the song from ending.
constexpr qint64 EndGraceMs = 1500;
// A remainder this short counts as played out.
constexpr qint64 EndSlackMs = 5;
// The pauses between tries to reach the sound server again: doubled after every failed try, up to the longest.
constexpr qint64 FirstRetryMs = 250;
constexpr qint64 MaxRetryMs = 4000;
// A song in the middle of a run whose output has taken nothing for this long: the server hangs, and the song waits
// for it as for one that went away, so that nothing says it plays while nothing is heard.
constexpr qint64 StallMs = 2000;

} // namespace

PlaybackWorker::PlaybackWorker(PlayClock &clock, LevelMeter &meter, const VolumeSetting &volume,
                               AudioOutputFactory outputs, const EngineClock &time)
    : clock_(clock), meter_(meter), volume_(volume), outputs_(std::move(outputs)), time_(time), feed_(meter)
{
}

PlaybackWorker::~PlaybackWorker()
{
    dropOutput();
}

void PlaybackWorker::load(std::unique_ptr<Mp3Decoder> decoder)
{
    // The output stays: the next song plays on it when its format is the same.
    if (output_)
        output_->stop();
    feed_.setDecoder(nullptr);
    decoder_ = std::move(decoder);
    feed_.setDecoder(decoder_.get());
    meter_.clear();
    state_ = State::Stopped;
    pendingFrame_ = -1;
    heldFrame_ = -1;
    resumePlaying_ = false;
    clock_.restart(0, decoder_ ? decoder_->rate() : 0);
}

void PlaybackWorker::applyScan(const Mp3Scan &scan)
{
    if (decoder_)
        decoder_->applyScan(scan);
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
    if (output_)
        output_->suspend();
    report();
}

void PlaybackWorker::resume()
{
    if (state_ != State::Paused)
        return;
    state_ = State::Playing;
    if (pendingFrame_ >= 0 || !output_ || output_->failed()) {
        const qint64 frame = pendingFrame_ >= 0 ? pendingFrame_ : clock_.heardFrame();
        pendingFrame_ = -1;
        startRun(frame);
        return;
    }
    output_->resume();
    drainDeadlineMs_ = -1;
    progressAt_ = time_.now();
    report();
}

void PlaybackWorker::stop()
{
    if (output_)
        output_->stop();
    state_ = State::Stopped;
    pendingFrame_ = -1;
    heldFrame_ = -1;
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

void PlaybackWorker::volumeChanged()
{
    if (output_)
        output_->setVolume(gainForVolume(volume_.left.load()), gainForVolume(volume_.right.load()));
}

void PlaybackWorker::setTitle(const QString &title)
{
    title_ = title;
    if (output_)
        output_->setTitle(title_);
}

void PlaybackWorker::releaseOutput()
{
    if (state_ != State::Stopped && pendingFrame_ < 0)
        pendingFrame_ = clock_.heardFrame();
    resumePlaying_ = state_ == State::Playing;
    if (state_ == State::Playing)
        state_ = State::Paused;
    dropOutput();
}

void PlaybackWorker::restoreOutput()
{
    if (!resumePlaying_)
        return;
    resumePlaying_ = false;
    resume();
}

void PlaybackWorker::startRun(qint64 frame)
{
    if (output_)
        output_->stop();
    const qint64 reached = decoder_->seek(frame);
    if (reached < 0)
        qCWarning(lcEngine) << "the song refused a seek to frame" << frame << "and plays on from frame"
                            << decoder_->position();
    runStart_ = reached >= 0 ? reached : decoder_->position();
    handed_ = 0;
    carry_.clear();
    songDone_ = false;
    drainDeadlineMs_ = -1;
    meter_.clear();
    clock_.restart(runStart_, decoder_->rate());
    ensureOutput();
    if (!output_ || !output_->start()) {
        loseSound(runStart_);
        return;
    }
    heldFrame_ = -1;
    retryDelayMs_ = 0;
    progressFrame_ = runStart_;
    progressAt_ = time_.now();
    if (soundLost_) {
        soundLost_ = false;
        qCInfo(lcEngine) << "the sound output plays again from frame" << runStart_;
        emit soundBack();
    }
    fill();
    report();
}

// An output for the song's format: the one there is when it fits, a new one when the format changed between songs.
void PlaybackWorker::ensureOutput()
{
    const SoundFormat format(int(decoder_->rate()), decoder_->channels());
    if (output_ && output_->format() == format)
        return;
    dropOutput();
    if (outputs_)
        output_ = outputs_(format);
    if (!output_)
        return;
    volumeChanged();
    output_->setTitle(title_);
}

// Nothing can be heard: the song waits at frame, with the position standing there, until a later try finds an
// output. A song that is not heard does not move on, so that none of it is missed.
void PlaybackWorker::loseSound(qint64 frame)
{
    dropOutput();
    heldFrame_ = frame;
    carry_.clear();
    meter_.clear();
    clock_.restart(frame, decoder_->rate());
    retryDelayMs_ = retryDelayMs_ == 0 ? FirstRetryMs : qMin(retryDelayMs_ * 2, MaxRetryMs);
    retryAt_ = time_.now() + std::chrono::milliseconds(retryDelayMs_);
    if (soundLost_)
        return;
    soundLost_ = true;
    qCWarning(lcEngine) << "no sound server can be reached; the song waits at"
                        << (decoder_->rate() > 0 ? frame * 1000 / decoder_->rate() : 0)
                        << "ms and goes on from there once one answers";
    emit soundLost();
}

bool PlaybackWorker::stalled()
{
    const qint64 heard = heardFrame();
    const EngineClock::time_point now = time_.now();
    if (heard != progressFrame_) {
        progressFrame_ = heard;
        progressAt_ = now;
        return false;
    }
    return now - progressAt_ >= std::chrono::milliseconds(StallMs);
}

qint64 PlaybackWorker::msUntilRetry() const
{
    return qMax<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(retryAt_ - time_.now()).count());
}

void PlaybackWorker::dropOutput()
{
    if (!output_)
        return;
    output_->stop();
    output_.reset();
}

// Hands the output all it takes, in one write: the song's samples while they last, then silence, so that a stream
// holding less than its start threshold still starts and the song's last samples are played out rather than left
// waiting. One write a top-up, as each write wakes the sound server's connection and, once played, comes back as
// one notice that its memory is free again.
void PlaybackWorker::fill()
{
    const int channels = decoder_->channels();
    const qint64 room = output_->freeFrames();
    if (room <= 0)
        return;
    // Song frames decoded and not yet taken, from carry_'s start.
    qint64 carried = qint64(carry_.size()) / channels;
    while (carried < room && !songDone_) {
        const qint64 want = qMin(room - carried, ChunkFrames);
        carry_.resize(size_t((carried + want) * channels));
        const qint64 got = feed_.decode(carry_.data() + carried * channels, want);
        if (got <= 0) {
            if (decoder_->position() < decoder_->lengthFrames())
                qCWarning(lcEngine) << "decoding ended at frame" << decoder_->position() << "of"
                                    << decoder_->lengthFrames() << "- damaged or missing frames were skipped";
            songDone_ = true;
            break;
        }
        carried += got;
        handed_ += got;
    }
    const qint64 offered = songDone_ ? room : qMin(carried, room);
    carry_.resize(size_t(qMax(offered, carried) * channels));
    std::fill(carry_.begin() + carried * channels, carry_.end(), qint16(0));
    const qint64 taken = qMax<qint64>(0, output_->write(carry_.data(), offered));
    // What was not taken of the song waits for the next top-up; the silence after it goes.
    const qint64 left = qMax<qint64>(0, carried - taken);
    carry_.erase(carry_.begin(), carry_.begin() + (carried - left) * channels);
    carry_.resize(size_t(left * channels));
}

qint64 PlaybackWorker::heardFrame()
{
    if (!output_ || !decoder_)
        return clock_.heardFrame();
    const qint64 played = output_->playedUSecs() * decoder_->rate() / 1'000'000;
    return runStart_ + qBound<qint64>(0, played, handed_);
}

void PlaybackWorker::report()
{
    if (!output_ || !decoder_ || state_ == State::Stopped)
        return;
    clock_.report(heardFrame(), runStart_ + handed_, state_ == State::Playing);
}

int PlaybackWorker::service()
{
    if (state_ != State::Playing || !decoder_)
        return -1;
    if (!output_) {
        if (heldFrame_ < 0)
            return -1;
        if (const qint64 wait = msUntilRetry(); wait > 0)
            return int(wait);
        startRun(heldFrame_);
        if (!output_)
            return int(msUntilRetry());
    }
    if (output_->failed()) {
        // What was heard last is where the song goes on once the server is back.
        loseSound(clock_.heardFrame());
        return int(msUntilRetry());
    }
    fill();
    report();
    if (songDone_)
        return checkEnd();
    if (stalled()) {
        qCWarning(lcEngine) << "the sound server took nothing for" << StallMs << "ms";
        loseSound(clock_.heardFrame());
        return int(msUntilRetry());
    }
    const qint64 heldMs = (runStart_ + handed_ - heardFrame()) * 1000 / decoder_->rate();
    return int(qBound(MinWakeMs, heldMs / 2, MaxFillWakeMs));
}

int PlaybackWorker::checkEnd()
{
    const qint64 end = runStart_ + handed_;
    const qint64 remainingMs = (end - heardFrame()) * 1000 / decoder_->rate();
    // The deadline counts from the moment the song ran out (or playing resumed), plus what was still held then.
    const EngineClock::time_point now = time_.now();
    if (drainDeadlineMs_ < 0) {
        drainStartedAt_ = now;
        drainDeadlineMs_ = remainingMs + EndGraceMs;
    }
    const qint64 drainingMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - drainStartedAt_).count();
    if (remainingMs > EndSlackMs && drainingMs < drainDeadlineMs_)
        return int(qBound(EndSlackMs, remainingMs, MaxWakeMs));
    if (remainingMs > EndSlackMs)
        qCWarning(lcEngine) << "the sound output stalled" << remainingMs << "ms before the end of the song;"
                            << "the song ends anyway";
    output_->stop();
    state_ = State::Stopped;
    clock_.report(end, end, false);
    emit ended(session_);
    return -1;
}
