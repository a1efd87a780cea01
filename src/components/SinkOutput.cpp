#include "components/SinkOutput.h"

#include "components/EngineLog.h"
#include "components/SoundServer.h"
#include "components/Volume.h"

#include <chrono>
#include <tuple>

#include <pulse/pulseaudio.h>

namespace
{

using Locked = SoundServer::Locked;

// The buffer asked of the sound server. Generous, so that a busy machine or PipeWire's scheduling does not make
// the sound stutter; the position and the level still follow what is heard, as both are tied to the samples
// rather than to the moment they are decoded, and a volume change writes again what the buffer holds.
constexpr int BufferMs = 500;
// How much of the buffer the server hands on to the device at a time, as the device's own latency: the rest stays
// in the stream's queue, where a volume change can still reach it. PipeWire runs its whole graph in steps of the
// smallest latency its streams ask for: a few milliseconds there leave each step so little time that a busy
// machine misses some, and the sound drops out for a step. From about 11 ms on it steps in 512 frames at 48 kHz.
// The server asks for more in steps of the rest of the buffer, so the writer wakes only a few times a second.
constexpr int DeviceMs = 12;
// Where a volume change begins, past what the server has taken from the stream: the server takes the stream's
// samples a step at a time, up to the device's latency ahead of what it last reported, and the new samples must
// reach it before it takes that far. What is heard changes after this lead, plus half the ramp.
constexpr qint64 ChangeLeadMs = DeviceMs + 5;
// How long the gains take to move from the old to the new. Long enough that new samples landing a little late,
// after the server has taken the first of the ramp at the old gains (a busy machine can hold up the server's reading
// of the stream's writes by a millisecond or two), still step by a small part of the change rather than click.
constexpr qint64 RampMs = 20;
// How much of the song's own samples is kept to write again: more than the server holds.
constexpr qint64 HistoryMs = 2 * BufferMs;
// How long the engine thread waits for the server, at most: to connect, to open a stream, to say where it plays.
// A server that takes longer counts as gone for now; the engine asks again later.
constexpr std::chrono::milliseconds ConnectTimeout{1500};
constexpr std::chrono::milliseconds StreamTimeout{2000};
constexpr std::chrono::milliseconds TimingTimeout{200};
// How old the server's last timing may grow before the position asks for a new one. Between two answers the
// played time is carried forward by the local clock, never past what was written; the library's own timing
// updates, restarted at a few milliseconds after every write, woke the connection's thread dozens of times a
// second for figures the engine reads four times a second.
constexpr pa_usec_t TimingAgeUSecs = 1000 * PA_USEC_PER_MSEC;

void release(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

std::unique_ptr<SinkOutput> SinkOutput::create(std::shared_ptr<SoundServer> server, const SoundFormat &format)
{
    if (!server || !server->connect(ConnectTimeout)) {
        qCInfo(lcEngine) << "no sound server answers";
        return nullptr;
    }
    qCInfo(lcEngine) << "sound output for" << format.sampleRate() << "Hz," << format.channelCount() << "channels";
    return std::unique_ptr<SinkOutput>(new SinkOutput(std::move(server), format));
}

SinkOutput::SinkOutput(std::shared_ptr<SoundServer> server, const SoundFormat &format)
    : AudioOutput(format), server_(std::move(server))
{
}

SinkOutput::~SinkOutput()
{
    Locked lock(*server_);
    dropStream();
}

void SinkOutput::setTitle(const QString &title)
{
    Locked lock(*server_);
    title_ = title.toUtf8();
    if (!ready())
        return;
    pa_proplist *properties = pa_proplist_new();
    if (!properties)
        return;
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, title_.constData());
    release(pa_stream_proplist_update(stream_, PA_UPDATE_REPLACE, properties, nullptr, nullptr));
    pa_proplist_free(properties);
}

bool SinkOutput::start()
{
    Locked lock(*server_);
    dropStream();
    if (!server_->ready())
        return false;
    pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, uint32_t(format().sampleRate()), uint8_t(format().channelCount())};
    pa_channel_map map;
    if (!pa_sample_spec_valid(&sampleFormat) ||
        !pa_channel_map_init_auto(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT))
        return false;
    pa_proplist *properties = SoundServer::programProperties();
    if (properties)
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, title_.isEmpty() ? "Velloro" : title_.constData());
    stream_ = pa_stream_new_with_proplist(server_->context(), title_.isEmpty() ? "Velloro" : title_.constData(),
                                          &sampleFormat, &map, properties);
    if (properties)
        pa_proplist_free(properties);
    if (!stream_)
        return false;
    pa_stream_set_state_callback(
        stream_, [](pa_stream *, void *loop) { SoundServer::wake(loop); }, server_->loop());
    // Runs on the server's thread with the lock held, as every use of the count does.
    pa_stream_set_underflow_callback(
        stream_, [](pa_stream *, void *self) { ++static_cast<SinkOutput *>(self)->underflows_; }, this);
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(BufferMs) * PA_USEC_PER_MSEC, &sampleFormat));
    buffer.prebuf = uint32_t(-1);
    // With PA_STREAM_ADJUST_LATENCY the server gives the device (tlength - 2 minreq) / 2 of the buffer.
    buffer.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(BufferMs / 2 - DeviceMs) * PA_USEC_PER_MSEC, &sampleFormat));
    buffer.fragsize = uint32_t(-1);
    // The gains are applied to the samples; the stream itself stays at full volume.
    forget();
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        dropStream();
        return false;
    }
    server_->waitFor(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        },
        StreamTimeout);
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state != PA_STREAM_READY) {
        const bool late = PA_STREAM_IS_GOOD(state);
        if (late)
            qCWarning(lcEngine) << "the sound server did not open the stream within" << StreamTimeout.count() << "ms";
        else
            qCWarning(lcEngine) << "the sound server refused the stream:"
                                << pa_strerror(pa_context_errno(server_->context()));
        dropStream();
        if (late)
            server_->abandon();
        return false;
    }
    askTiming();
    return true;
}

bool SinkOutput::ready() const
{
    return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

// A new run: nothing written yet, the volume as it stands from its first frame on.
void SinkOutput::forget()
{
    history_.clear();
    historyStart_ = 0;
    written_ = 0;
    fromLeft_ = toLeft_;
    fromRight_ = toRight_;
    rampStart_ = rampEnd_ = 0;
    underflows_ = underflowsTold_ = 0;
}

// Ends the stream and drops what the server still holds of it. Called with the lock held.
void SinkOutput::dropStream()
{
    forget();
    if (timing_) {
        pa_operation_cancel(timing_);
        pa_operation_unref(timing_);
        timing_ = nullptr;
    }
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void SinkOutput::stop()
{
    Locked lock(*server_);
    dropStream();
}

void SinkOutput::suspend()
{
    Locked lock(*server_);
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY)
        release(pa_stream_cork(stream_, 1, nullptr, nullptr));
}

void SinkOutput::resume()
{
    Locked lock(*server_);
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY)
        release(pa_stream_cork(stream_, 0, nullptr, nullptr));
}

qint64 SinkOutput::freeFrames()
{
    Locked lock(*server_);
    const int frameBytes = format().bytesPerFrame();
    if (!stream_ || frameBytes <= 0 || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return 0;
    const size_t writable = pa_stream_writable_size(stream_);
    return writable == size_t(-1) ? 0 : qint64(writable) / frameBytes;
}

qint64 SinkOutput::write(const qint16 *samples, qint64 frames)
{
    Locked lock(*server_);
    const int channels = format().channelCount();
    const int frameBytes = format().bytesPerFrame();
    if (!ready() || frames <= 0 || frameBytes <= 0)
        return 0;
    if (underflows_ != underflowsTold_)
        tellUnderflows();
    scratch_.assign(samples, samples + frames * channels);
    scale(scratch_.data(), written_, frames);
    if (pa_stream_write(stream_, scratch_.data(), size_t(frames * frameBytes), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return 0;
    written_ += frames;
    history_.insert(history_.end(), samples, samples + frames * channels);
    const qint64 keep = qint64(format().sampleRate()) * HistoryMs / 1000;
    const qint64 held = qint64(history_.size()) / channels;
    if (held > keep) {
        history_.erase(history_.begin(), history_.begin() + (held - keep) * channels);
        historyStart_ += held - keep;
    }
    return frames;
}

// The server ran out of samples before the song's end: the listener heard a gap. Told at a write, where more of
// the song follows, since running dry after its last samples is how every run ends; it may come a write or two late.
// PipeWire's PulseAudio service tells of every time; PulseAudio's null sink was not seen to. The first time in a
// run it is a warning; later ones in the same run say no more than the first did.
void SinkOutput::tellUnderflows()
{
    if (underflowsTold_ == 0)
        qCWarning(lcEngine) << "the sound server ran out of samples: the sound had a gap (a busy machine?)";
    else
        qCInfo(lcEngine) << "the sound server ran out of samples again," << underflows_ << "times in this song";
    underflowsTold_ = underflows_;
}

// The stream's playing time: what the server has played of it, less what still waits in the device.
qint64 SinkOutput::playedUSecs()
{
    Locked lock(*server_);
    pa_usec_t played = 0;
    if (!ready())
        return 0;
    const pa_timing_info *timing = pa_stream_get_timing_info(stream_);
    if (!timing || pa_timeval_age(&timing->timestamp) > TimingAgeUSecs)
        askTiming();
    if (pa_stream_get_time(stream_, &played) < 0)
        return 0;
    return qint64(played);
}

// Asks the server for the stream's timing without waiting for it; the answer comes to the connection's thread and
// serves the next reads. Called with the lock held.
void SinkOutput::askTiming()
{
    if (timing_) {
        if (pa_operation_get_state(timing_) == PA_OPERATION_RUNNING)
            return;
        pa_operation_unref(timing_);
    }
    timing_ = pa_stream_update_timing_info(stream_, nullptr, nullptr);
}

// The stream frame the server takes next, as of now: asked of the server, and carried forward by the time since
// it answered. Everything from there on still waits in the stream's queue. Called with the lock held.
qint64 SinkOutput::takenFrame()
{
    pa_operation *update = pa_stream_update_timing_info(
        stream_, [](pa_stream *, int, void *loop) { SoundServer::wake(loop); }, server_->loop());
    if (update) {
        // A server that does not answer in time leaves the last figure it gave, carried forward.
        server_->waitFor([update] { return pa_operation_get_state(update) != PA_OPERATION_RUNNING; }, TimingTimeout);
        if (pa_operation_get_state(update) == PA_OPERATION_RUNNING)
            pa_operation_cancel(update);
        pa_operation_unref(update);
    }
    const pa_timing_info *timing = pa_stream_get_timing_info(stream_);
    if (!timing || timing->read_index_corrupt)
        return written_;
    qint64 taken = timing->read_index / format().bytesPerFrame();
    if (timing->playing) {
        timeval now;
        pa_gettimeofday(&now);
        taken += qint64(pa_timeval_diff(&now, &timing->timestamp)) * format().sampleRate() / 1'000'000;
    }
    return taken;
}

bool SinkOutput::failed()
{
    Locked lock(*server_);
    if (!server_->ready())
        return true;
    return stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
}

void SinkOutput::setVolume(double left, double right)
{
    Locked lock(*server_);
    left = qBound(0.0, left, 1.0);
    right = qBound(0.0, right, 1.0);
    if (!ready()) {
        fromLeft_ = toLeft_ = left;
        fromRight_ = toRight_ = right;
        rampStart_ = rampEnd_ = written_;
        return;
    }
    const int rate = format().sampleRate();
    const qint64 at = qMax(takenFrame() + rate * ChangeLeadMs / 1000, historyStart_);
    std::tie(fromLeft_, fromRight_) = gainAt(at);
    toLeft_ = left;
    toRight_ = right;
    rampStart_ = at;
    rampEnd_ = at + rate * RampMs / 1000;
    if (at >= written_)
        return;
    // What the server holds from there on goes again at the new gains, over the old.
    const int channels = format().channelCount();
    const qint64 frames = written_ - at;
    const auto first = history_.begin() + (at - historyStart_) * channels;
    scratch_.assign(first, first + frames * channels);
    scale(scratch_.data(), at, frames);
    const qint64 bytes = frames * format().bytesPerFrame();
    if (pa_stream_write(stream_, scratch_.data(), size_t(bytes), nullptr, -bytes, PA_SEEK_RELATIVE) < 0)
        qCWarning(lcEngine) << "the sound server refused the samples at the new volume:"
                            << pa_strerror(pa_context_errno(server_->context()));
}

std::pair<double, double> SinkOutput::gainAt(qint64 frame) const
{
    if (frame <= rampStart_)
        return {fromLeft_, fromRight_};
    if (frame >= rampEnd_)
        return {toLeft_, toRight_};
    const double t = double(frame - rampStart_) / double(rampEnd_ - rampStart_);
    return {fromLeft_ + (toLeft_ - fromLeft_) * t, fromRight_ + (toRight_ - fromRight_) * t};
}

void SinkOutput::scale(qint16 *samples, qint64 first, qint64 frames) const
{
    const int channels = format().channelCount();
    const qint64 end = first + frames;
    // Before the ramp, across it, after it: each part at its gains, the ramp moving linearly.
    const qint64 bounds[] = {first, qBound(first, rampStart_, end), qBound(first, rampEnd_, end), end};
    for (int part = 0; part < 3; ++part) {
        const qint64 from = bounds[part];
        const qint64 to = bounds[part + 1];
        if (to <= from)
            continue;
        const auto [startLeft, startRight] = gainAt(from);
        const auto [endLeft, endRight] = gainAt(to);
        applyGain(samples + (from - first) * channels, to - from, channels, startLeft, startRight, endLeft, endRight);
    }
}
