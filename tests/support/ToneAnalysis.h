#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// Measurements on recorded or decoded sound, as plain functions over samples in -1..1.
namespace tone
{

// Largest magnitude.
double peak(const std::vector<float> &samples, qint64 first = 0, qint64 last = -1);

// Mean frequency over the span from its rising zero crossings, each placed between samples by linear
// interpolation (so a tenth of a second of a tone gives its frequency within a fraction of a hertz). A crossing
// counts only after the signal fell below a tenth of the span's peak, so noise near zero adds none. 0 when the
// span holds fewer than two crossings. For a linear sweep this is the frequency at the middle of the span.
double frequency(const std::vector<float> &samples, int rate, qint64 first = 0, qint64 last = -1);

// Frequency from the median interval between rising zero crossings (counted as in frequency()): a stretch of
// silence inside the span leaves it unchanged, where it lowers frequency() by the crossings it holds. For a linear
// sweep it too is the frequency at the middle of the span.
double medianFrequency(const std::vector<float> &samples, int rate, qint64 first = 0, qint64 last = -1);

// Stretches of silence inside a sound: each run of at least minFrames samples no louder than quiet, with louder
// samples on both sides, as [first, last) indices.
std::vector<std::pair<qint64, qint64>> dropouts(const std::vector<float> &samples, qint64 minFrames, float quiet,
                                                qint64 first = 0, qint64 last = -1);

// Index of the first sample above threshold in magnitude, from first on; -1 when there is none.
qint64 onset(const std::vector<float> &samples, float threshold, qint64 first = 0);

// Seconds of sound: the number of 10 ms windows whose peak exceeds threshold, times 10 ms.
double soundSeconds(const std::vector<float> &samples, int rate, float threshold);

// Share (0 to 1) of the span's energy at frequency hz, by the Goertzel algorithm over a Hann window.
double toneShare(const std::vector<float> &samples, int rate, double hz, qint64 first = 0, qint64 last = -1);

} // namespace tone
