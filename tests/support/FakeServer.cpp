/*
 * Implements the fake outputs and the readings a test takes of them. The factory counts every
 * request, gives nothing while the server is absent, and otherwise files a new FakeRecord shared
 * with a new Output, so the record outlives the output the engine later drops. An Output works out
 * how far it has played from the stepped clock since its last start or resume, never past what it
 * was handed, and the free space the engine sees follows from that. The outputs, summary() and
 * channel() all take the server's mutex and read only the last record.
 */
#include "support/FakeServer.h"

#include <algorithm>

class FakeServer::Output final : public AudioOutput
{
public:
    Output(FakeServer &server, std::shared_ptr<FakeRecord> record, const SoundFormat &format)
        : AudioOutput(format), server_(server), record_(std::move(record))
    {
    }

    // A refused start still counts as a start, but the samples of the earlier run are kept.
    bool start() override
    {
        std::lock_guard lock(server_.mutex_);
        ++record_->starts;
        if (server_.refuses)
            return false;
        record_->written.clear();
        running_ = true;
        suspended_ = false;
        playedBefore_ = 0;
        stalledAt_ = -1;
        startedAt_ = server_.clock_.now();
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(server_.mutex_);
        ++record_->stops;
        running_ = false;
    }
    void suspend() override
    {
        std::lock_guard lock(server_.mutex_);
        ++record_->suspends;
        // Freezes the played count so that playedFrames() returns it unchanged until resume.
        playedBefore_ = playedFrames();
        suspended_ = true;
    }
    void resume() override
    {
        std::lock_guard lock(server_.mutex_);
        ++record_->resumes;
        // Restarts the clock from now, so sinceResume() adds only time played after this point to
        // playedBefore_.
        startedAt_ = server_.clock_.now();
        suspended_ = false;
    }
    qint64 freeFrames() override
    {
        std::lock_guard lock(server_.mutex_);
        if (!running_ || suspended_)
            return 0;
        // Holds at most a quarter second: at 48000 Hz, with 20000 frames written and 10000 played,
        // 12000 - 10000 = 2000 frames are free.
        return format().sampleRate() / 4 - (writtenFrames() - playedFrames());
    }
    // Takes every frame it is handed, even past freeFrames(); it refuses only when not running.
    qint64 write(const qint16 *samples, qint64 frames) override
    {
        std::lock_guard lock(server_.mutex_);
        if (!running_)
            return 0;
        ++record_->writes;
        record_->written.insert(record_->written.end(), samples, samples + frames * format().channelCount());
        return frames;
    }
    qint64 playedUSecs() override
    {
        std::lock_guard lock(server_.mutex_);
        // For example, 22050 frames at 44100 Hz give 500000 microseconds.
        return playedFrames() * 1'000'000 / format().sampleRate();
    }
    bool failed() override { return running_ && server_.lost; }
    void setVolume(double left, double right) override
    {
        std::lock_guard lock(server_.mutex_);
        record_->volumes.emplace_back(left, right);
    }
    void setTitle(const QString &title) override
    {
        std::lock_guard lock(server_.mutex_);
        record_->titles.push_back(title);
    }

private:
    qint64 writtenFrames() const { return qint64(record_->written.size()) / format().channelCount(); }
    qint64 playedFrames()
    {
        if (!running_)
            return 0;
        if (suspended_)
            return playedBefore_;
        // The first reading taken while stalled is kept and returned until the next start resets
        // stalledAt_.
        if (server_.stalled) {
            if (stalledAt_ < 0)
                stalledAt_ = sinceResume();
            return stalledAt_;
        }
        return sinceResume();
    }
    qint64 sinceResume() const
    {
        const auto since = std::chrono::duration_cast<std::chrono::microseconds>(server_.clock_.now() - startedAt_);
        // With playedBefore_ at 1000 and half a second gone at 44100 Hz, this gives 1000 + 22050 =
        // 23050, unless fewer frames were written.
        return qMin(writtenFrames(), playedBefore_ + since.count() * format().sampleRate() / 1'000'000);
    }

    FakeServer &server_;
    std::shared_ptr<FakeRecord> record_;
    bool running_ = false;
    bool suspended_ = false;
    qint64 playedBefore_ = 0;
    qint64 stalledAt_ = -1;
    EngineClock::time_point startedAt_{};
};

AudioOutputFactory FakeServer::factory()
{
    return [this](const SoundFormat &format) -> std::unique_ptr<AudioOutput> {
        ++asked_;
        if (absent)
            return nullptr;
        std::lock_guard lock(mutex_);
        records.push_back(std::make_shared<FakeRecord>());
        records.back()->format = format;
        return std::make_unique<Output>(*this, records.back(), format);
    };
}

FakeServer::Summary FakeServer::summary() const
{
    std::lock_guard lock(mutex_);
    Summary summary;
    if (records.empty())
        return summary;
    const FakeRecord &record = *records.back();
    summary.made = true;
    summary.format = record.format;
    summary.starts = record.starts;
    summary.stops = record.stops;
    summary.suspends = record.suspends;
    summary.resumes = record.resumes;
    // At least one channel, so a format without channels does not divide by zero.
    const int channels = qMax(1, record.format.channelCount());
    summary.writtenFrames = qint64(record.written.size()) / channels;
    // A frame counts as sounding when any of its channels is not zero.
    for (size_t frame = 0; frame + size_t(channels) <= record.written.size(); frame += size_t(channels)) {
        if (std::any_of(record.written.begin() + qsizetype(frame), record.written.begin() + qsizetype(frame + channels),
                        [](qint16 sample) { return sample != 0; }))
            ++summary.soundingFrames;
    }
    summary.volumes = record.volumes;
    summary.titles = record.titles;
    return summary;
}

std::vector<float> FakeServer::channel(int channel) const
{
    std::lock_guard lock(mutex_);
    std::vector<float> samples;
    if (records.empty())
        return samples;
    const FakeRecord &record = *records.back();
    const int channels = qMax(1, record.format.channelCount());
    if (channel < 0 || channel >= channels)
        return samples;
    samples.reserve(record.written.size() / size_t(channels));
    for (size_t i = size_t(channel); i < record.written.size(); i += size_t(channels))
        samples.push_back(float(record.written[i]) / 32768.0f);
    return samples;
}
