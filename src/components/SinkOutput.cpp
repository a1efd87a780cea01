#include "components/SinkOutput.h"

#include "components/EngineLog.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace
{

// The buffer asked of the sound server. Generous, so that a busy machine or PipeWire's scheduling does not make
// the sound stutter; the position and the level still follow what is heard, as both are tied to the samples
// rather than to the moment they are decoded.
constexpr int BufferMs = 500;

} // namespace

std::unique_ptr<SinkOutput> SinkOutput::create(const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCInfo(lcEngine) << "no default sound output device";
        return nullptr;
    }
    qCInfo(lcEngine).noquote() << "sound output" << device.description() << "for" << format.sampleRate() << "Hz,"
                               << format.channelCount() << "channels";
    std::unique_ptr<SinkOutput> output(new SinkOutput(format));
    output->sink_ = std::make_unique<QAudioSink>(device, format);
    output->sink_->setBufferSize(qsizetype(format.bytesForDuration(qint64(BufferMs) * 1000)));
    return output;
}

SinkOutput::SinkOutput(const QAudioFormat &format) : AudioOutput(format) {}

SinkOutput::~SinkOutput()
{
    stop();
}

bool SinkOutput::start()
{
    device_ = sink_->start();
    if (!device_ || sink_->state() == QAudio::StoppedState || sink_->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

void SinkOutput::stop()
{
    // The sink deletes its push device when it stops.
    device_ = nullptr;
    if (sink_)
        sink_->stop();
}

void SinkOutput::suspend()
{
    if (device_)
        sink_->suspend();
}

void SinkOutput::resume()
{
    if (device_)
        sink_->resume();
}

qint64 SinkOutput::freeFrames()
{
    const int frameBytes = format().bytesPerFrame();
    if (!device_ || frameBytes <= 0)
        return 0;
    return qMax<qint64>(0, sink_->bytesFree()) / frameBytes;
}

qint64 SinkOutput::write(const qint16 *samples, qint64 frames)
{
    const int frameBytes = format().bytesPerFrame();
    if (!device_ || frames <= 0 || frameBytes <= 0)
        return 0;
    const qint64 written = device_->write(reinterpret_cast<const char *>(samples), frames * frameBytes);
    return qMax<qint64>(0, written) / frameBytes;
}

qint64 SinkOutput::playedUSecs()
{
    return device_ ? sink_->processedUSecs() : 0;
}

bool SinkOutput::failed()
{
    if (!device_)
        return false;
    const QAudio::Error error = sink_->error();
    return sink_->state() == QAudio::StoppedState || error == QAudio::FatalError || error == QAudio::OpenError ||
           error == QAudio::IOError;
}
