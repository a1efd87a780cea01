/*
 * Decodes the next block and passes it, with the song position it starts at, to the level meter.
 */
#include "components/DecodeFeed.h"

#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"

qint64 DecodeFeed::decode(qint16 *out, qint64 maxFrames)
{
    if (!decoder_ || maxFrames <= 0)
        return 0;
    // Taken before the read, because decoding moves the position.
    const qint64 first = decoder_->position();
    const qint64 frames = decoder_->read(out, maxFrames);
    if (frames <= 0)
        return 0;
    meter_.record(first, out, frames, decoder_->channels());
    return frames;
}
