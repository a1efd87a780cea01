/*
 * Measures contrast from each colour's relative luminance, with every channel first taken back to
 * linear light. For a chosen text colour that falls short of 4.5 : 1 on the surface, it searches
 * by halving for the least share of white to mix in.
 */
#include "base/TextColour.h"

#include <cmath>

namespace
{

constexpr double SmallTextContrast = 4.5;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor towardsWhite(const QColor &colour, double share)
{
    // Alpha is kept, and each channel moves `share` of the way to 255: share 0.5 takes 0 to 128,
    // since 127.5 rounds away from zero.
    const auto mix = [share](int channel) { return int(std::lround(channel + (255 - channel) * share)); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()), colour.alpha());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor LegibleOnDark(const QColor &chosen, const QColor &surface)
{
    if (!chosen.isValid() || ContrastRatio(chosen, surface) >= SmallTextContrast) {
        return chosen;
    }
    // The least share of white that reads: found by halving, to a 256th.
    double low = 0;
    double high = 1;
    while (high - low > 1.0 / 256) {
        const double share = (low + high) / 2;
        (ContrastRatio(towardsWhite(chosen, share), surface) >= SmallTextContrast ? high : low) = share;
    }
    return towardsWhite(chosen, high);
}
