#include "components/DecodeFeed.h"

#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/Volume.h"

DecodeFeed::DecodeFeed(LevelMeter &meter, const VolumeSetting &volume)
    : meter_(meter), volume_(volume), gainLeft_(gainForVolume(volume.left.load())),
      gainRight_(gainForVolume(volume.right.load()))
{
}

qint64 DecodeFeed::decode(qint16 *out, qint64 maxFrames)
{
    if (!decoder_ || maxFrames <= 0)
        return 0;
    const qint64 first = decoder_->position();
    const qint64 frames = decoder_->read(out, maxFrames);
    if (frames <= 0)
        return 0;
    const double left = gainForVolume(volume_.left.load(std::memory_order_relaxed));
    const double right = gainForVolume(volume_.right.load(std::memory_order_relaxed));
    applyGain(out, frames, decoder_->channels(), gainLeft_, gainRight_, left, right);
    gainLeft_ = left;
    gainRight_ = right;
    meter_.record(first, out, frames, decoder_->channels());
    return frames;
}
