#include "components/DecodeStream.h"

#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/Volume.h"

#include <QMetaObject>

DecodeStream::DecodeStream(LevelMeter &meter, const VolumeSetting &volume, QObject *parent)
    : QIODevice(parent), meter_(meter), volume_(volume)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    gainLeft_ = gainForVolume(volume_.left.load());
    gainRight_ = gainForVolume(volume_.right.load());
}

void DecodeStream::setDecoder(Mp3Decoder *decoder)
{
    decoder_ = decoder;
    beginRun();
}

void DecodeStream::beginRun()
{
    handedFrames_ = 0;
    drained_ = false;
}

qint64 DecodeStream::bytesAvailable() const
{
    if (!decoder_ || drained_)
        return QIODevice::bytesAvailable();
    // What the song still holds. A sink that is told nothing is available plays silence, and one that is told
    // of a short remainder starts the sound without waiting for a full buffer.
    const qint64 frames = qMax<qint64>(0, decoder_->lengthFrames() - decoder_->position());
    const qint64 frameBytes = qint64(decoder_->channels()) * qint64(sizeof(qint16));
    return qMax<qint64>(frames * frameBytes, decoder_->atEnd() ? 0 : frameBytes) + QIODevice::bytesAvailable();
}

qint64 DecodeStream::readData(char *data, qint64 maxSize)
{
    if (!decoder_ || drained_)
        return 0;
    const int channels = decoder_->channels();
    const qint64 frameBytes = qint64(channels) * qint64(sizeof(qint16));
    const qint64 maxFrames = maxSize / frameBytes;
    if (maxFrames <= 0)
        return 0;
    auto *samples = reinterpret_cast<qint16 *>(data);
    const qint64 first = decoder_->position();
    const qint64 frames = decoder_->read(samples, maxFrames);
    if (frames <= 0) {
        drained_ = true;
        // Asynchronously: the output that is reading must not be stopped from inside its own read.
        if (onDrained_)
            QMetaObject::invokeMethod(this, [this] { if (drained_ && onDrained_) onDrained_(); }, Qt::QueuedConnection);
        return 0;
    }
    const double left = gainForVolume(volume_.left.load(std::memory_order_relaxed));
    const double right = gainForVolume(volume_.right.load(std::memory_order_relaxed));
    applyGain(samples, frames, channels, gainLeft_, gainRight_, left, right);
    gainLeft_ = left;
    gainRight_ = right;
    meter_.record(first, samples, frames, channels);
    handedFrames_ += frames;
    if (onRead_)
        onRead_();
    return frames * frameBytes;
}

qint64 DecodeStream::writeData(const char *, qint64)
{
    return -1;
}
