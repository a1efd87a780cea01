#include "components/SinkOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace {

// The buffer asked of the sound server. Generous, so that a busy machine or PipeWire's scheduling does not make
// the sound stutter; a volume change and the level follow the sound all the same, as both are tied to the
// samples rather than to the moment they are decoded.
constexpr int BufferMs = 500;

} // namespace

std::unique_ptr<SinkOutput> SinkOutput::create(const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    std::unique_ptr<SinkOutput> output(new SinkOutput(format));
    output->sink_ = std::make_unique<QAudioSink>(device, format);
    output->sink_->setBufferSize(qsizetype(format.bytesForDuration(qint64(BufferMs) * 1000)));
    connect(output->sink_.get(), &QAudioSink::stateChanged, output.get(), [out = output.get()](QAudio::State state) {
        const QAudio::Error error = out->sink_->error();
        if (out->running_ && state == QAudio::StoppedState && error != QAudio::NoError) {
            out->running_ = false;
            emit out->failed();
        }
    });
    return output;
}

SinkOutput::SinkOutput(const QAudioFormat &format) : AudioOutput(format) {}

SinkOutput::~SinkOutput()
{
    running_ = false;
    if (sink_)
        sink_->stop();
}

bool SinkOutput::start(QIODevice *source)
{
    running_ = false;
    sink_->start(source);
    running_ = sink_->state() != QAudio::StoppedState && sink_->error() == QAudio::NoError;
    return running_;
}

void SinkOutput::stop()
{
    running_ = false;
    sink_->stop();
}

void SinkOutput::suspend()
{
    sink_->suspend();
}

void SinkOutput::resume()
{
    sink_->resume();
}

qint64 SinkOutput::playedUSecs()
{
    return sink_->processedUSecs();
}
