/*
 * Turns a 0 to 100 volume into a linear gain and applies gains to 16-bit sample blocks, ramping
 * them so the last frame lands exactly on the target.
 */
#include "components/Volume.h"

double gainForVolume(int volume)
{
    return qBound(0, volume, 100) / 100.0;
}

void applyGain(qint16 *samples, qint64 frames, int channels, double fromLeft, double fromRight, double toLeft,
               double toRight)
{
    if (frames <= 0)
        return;
    if (fromLeft == 1.0 && toLeft == 1.0 && fromRight == 1.0 && toRight == 1.0)
        return;
    // Rounds half away from zero, as lround does, without a library call for every sample.
    const auto scaled = [](qint16 sample, double gain) {
        const double value = sample * gain;
        // Casting truncates toward zero, so the half is added with the sample's sign: -2.5 becomes
        // -3.
        const long rounded = static_cast<long>(value + (value >= 0 ? 0.5 : -0.5));
        return qint16(qBound(-32768L, rounded, 32767L));
    };
    const double steps = double(frames);
    for (qint64 i = 0; i < frames; ++i) {
        // t runs from 1/frames up to 1: with 4 frames it is 0.25, 0.5, 0.75, 1, so the block ends
        // at the "to" gains.
        const double t = (i + 1) / steps;
        const double left = fromLeft + (toLeft - fromLeft) * t;
        const double right = fromRight + (toRight - fromRight) * t;
        if (channels == 1) {
            samples[i] = scaled(samples[i], (left + right) / 2);
        } else {
            samples[2 * i] = scaled(samples[2 * i], left);
            samples[2 * i + 1] = scaled(samples[2 * i + 1], right);
        }
    }
}
