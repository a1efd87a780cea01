/*
 * Measures test audio held as float samples: peak level, pitch from interpolated rising zero
 * crossings, runs of silence, the first loud sample, seconds of sound in 10 ms windows, and the
 * share of energy at one frequency. Spans are half-open [first, last) index ranges, where a
 * negative first is raised to 0 and a negative last, or one past the end, means the end of the
 * samples. frequency and medianFrequency share the crossing list from risingCrossings, which sets
 * its arming level through peak. soundSeconds also goes through peak, and the other functions scan
 * the samples directly.
 */
#include "support/ToneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone
{

namespace
{

// Resolves the end of a span: any negative value, or one past the size, becomes the size, so with
// 100 samples last = 250 gives 100 while last = 40 stays 40.
qint64 endOf(const std::vector<float> &samples, qint64 last)
{
    const qint64 size = qint64(samples.size());
    return last < 0 || last > size ? size : last;
}

// Rising zero crossings of the span, each placed between samples by linear interpolation; one counts only after
// the signal fell below a tenth of the span's peak, so noise near zero adds none.
std::vector<double> risingCrossings(const std::vector<float> &samples, qint64 first, qint64 last)
{
    last = endOf(samples, last);
    first = qMax<qint64>(0, first);
    // With a span peak of 0.8 the signal must dip below -0.08 before the next rise counts; a
    // silent span has peak 0, so any sample below zero arms.
    const double arm = -0.1 * peak(samples, first, last);
    bool armed = false;
    std::vector<double> crossings;
    // Starts one past first because each step compares a sample with the one before it.
    for (qint64 i = first + 1; i < last; ++i) {
        const double before = samples[size_t(i - 1)];
        const double now = samples[size_t(i)];
        if (now < arm)
            armed = true;
        if (armed && before < 0 && now >= 0) {
            // The fraction is where the straight line between the two samples meets zero: before =
            // -0.2 and now = 0.6 at i = 10 give 9 + 0.25 = 9.25.
            crossings.push_back(double(i - 1) + (-before) / (now - before));
            // Disarming means another dip below arm is needed, so a wobble around zero just after
            // a crossing adds no second one.
            armed = false;
        }
    }
    return crossings;
}

} // namespace

double peak(const std::vector<float> &samples, qint64 first, qint64 last)
{
    last = endOf(samples, last);
    double result = 0;
    for (qint64 i = qMax<qint64>(0, first); i < last; ++i)
        result = qMax(result, double(std::fabs(samples[size_t(i)])));
    return result;
}

double frequency(const std::vector<float> &samples, int rate, qint64 first, qint64 last)
{
    const std::vector<double> crossings = risingCrossings(samples, first, last);
    // The second test keeps the division below from using a zero or negative distance.
    if (crossings.size() < 2 || crossings.back() <= crossings.front())
        return 0;
    // The crossings span (count - 1) periods between the first and last: 11 crossings spread over
    // 1000 samples at 44100 Hz give 10 * 44100 / 1000 = 441 Hz.
    return double(crossings.size() - 1) * double(rate) / (crossings.back() - crossings.front());
}

double medianFrequency(const std::vector<float> &samples, int rate, qint64 first, qint64 last)
{
    const std::vector<double> crossings = risingCrossings(samples, first, last);
    if (crossings.size() < 2)
        return 0;
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    // For an even count, nth_element places the upper of the two middle intervals here, not their
    // mean.
    const auto middle = periods.begin() + qsizetype(periods.size() / 2);
    std::nth_element(periods.begin(), middle, periods.end());
    return *middle > 0 ? double(rate) / *middle : 0;
}

std::vector<std::pair<qint64, qint64>> dropouts(const std::vector<float> &samples, qint64 minFrames, float quiet,
                                                qint64 first, qint64 last)
{
    last = endOf(samples, last);
    std::vector<std::pair<qint64, qint64>> found;
    bool sound = false;
    // Start of the current quiet run, or -1 while the latest sample was loud.
    qint64 quietFrom = -1;
    for (qint64 i = qMax<qint64>(0, first); i < last; ++i) {
        if (std::fabs(samples[size_t(i)]) <= quiet) {
            if (quietFrom < 0)
                quietFrom = i;
            continue;
        }
        // A run is recorded only when a loud sample ends it and one came before it, so quiet at
        // the start or end of the span is never reported. With minFrames 3, the pattern loud,
        // quiet, quiet, quiet, loud at indices 0 to 4 gives [1, 4).
        if (sound && quietFrom >= 0 && i - quietFrom >= minFrames)
            found.emplace_back(quietFrom, i);
        sound = true;
        quietFrom = -1;
    }
    return found;
}

qint64 onset(const std::vector<float> &samples, float threshold, qint64 first)
{
    for (qint64 i = qMax<qint64>(0, first); i < qint64(samples.size()); ++i) {
        if (std::fabs(samples[size_t(i)]) > threshold)
            return i;
    }
    return -1;
}

double soundSeconds(const std::vector<float> &samples, int rate, float threshold)
{
    // Integer division, so at 44100 Hz a window is 441 samples; a trailing part shorter than a
    // window is not counted.
    const qint64 window = rate / 100;
    qint64 loud = 0;
    for (qint64 start = 0; start + window <= qint64(samples.size()); start += window) {
        if (peak(samples, start, start + window) > threshold)
            ++loud;
    }
    return loud * 0.01;
}

double toneShare(const std::vector<float> &samples, int rate, double hz, qint64 first, qint64 last)
{
    last = endOf(samples, last);
    first = qMax<qint64>(0, first);
    const qint64 n = last - first;
    if (n < 2)
        return 0;
    // Phase step per sample of the wanted tone: 1000 Hz at 48000 Hz gives about 0.1309 rad.
    const double omega = 2 * std::numbers::pi * hz / rate;
    const double coefficient = 2 * std::cos(omega);
    double s1 = 0;
    double s2 = 0;
    double energy = 0;
    for (qint64 i = 0; i < n; ++i) {
        // The Hann weight goes from 0 at i = 0 up to 1 mid-span and back to 0 at i = n - 1; n < 2
        // returned earlier, so n - 1 is never zero.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
        const double x = samples[size_t(first + i)] * window;
        energy += x * x;
        // Goertzel recurrence; only the last two states are kept, and they give the power once the
        // loop ends.
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (energy <= 0)
        return 0;
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // For a pure tone under a Hann window the Goertzel power is n / 3 times the windowed energy, so that
    // ratio maps a pure tone to 1 and sound without the tone to about 0.
    return qMin(1.0, power / (energy * double(n) / 3.0));
}

} // namespace tone
