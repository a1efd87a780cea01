#pragma once

#include <QtGlobal>

// Gain of one channel for a volume of 0 to 100 (clamped): linear in amplitude, so volume 50 halves the level.
double gainForVolume(int volume);

// Multiplies interleaved 16-bit samples by per-channel gains that move linearly from the "from" gains to the
// "to" gains across the block, so a volume change never clicks. A mono block takes the mean of the two gains.
void applyGain(qint16 *samples, qint64 frames, int channels, double fromLeft, double fromRight, double toLeft,
               double toRight);
