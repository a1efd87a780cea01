#include "playback/LevelTrace.h"

#include <algorithm>
#include <cmath>

namespace
{

template <typename... Values> constexpr std::array<qint8, TracePointCount> Row(Values... values)
{
    static_assert(sizeof...(Values) == TracePointCount, "one multiplier per trace point");
    return {static_cast<qint8>(values)...};
}

// How many times LevelLift each point is raised (negative) or lowered in each random-mode phase. Phases 2 and 3
// mirror phases 0 and 1, except the last point of phase 2, which the display has always drawn at -3.
constexpr std::array<std::array<qint8, TracePointCount>, 4> LiftMultiplier{
    Row(3, 3, 2, 2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -2, -3, -3, -3, -2, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 2, 2),
    Row(0, 1, 1, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -2, -3, -3, -3, -2, -2, -2, -1, -1, 0),
    Row(-3, -3, -2, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -2, -3),
    Row(0, -1, -1, -2, -2, -2, -3, -3, -3, -2, -2, -2, -1, -1, 0, 0, 1, 1, 2, 2, 2, 3, 3, 3, 2, 2, 2, 1, 1, 0),
};

constexpr int EnvelopeHeightCount = 15;

// An envelope height is set when the reading exceeds its threshold.
constexpr std::array<int, EnvelopeHeightCount> EnvelopeThreshold{95, 90, 85, 80, 75, 70, 65, 60,
                                                                 55, 50, 40, 30, 20, 10, 0};

// Left ends of the segments in the layout for 12 twips a pixel, fitted by hand to the smaller panel.
constexpr std::array<int, TraceSegmentCount> AlternativeLeft{0,   40,  70,  110, 140, 180, 220, 250, 290, 320,
                                                             360, 400, 430, 470, 500, 540, 580, 610, 650, 680,
                                                             720, 760, 790, 830, 860, 900, 940, 970, 1010};

// The lift follows the reading in steps of 5 above 70; between 50 and 70, and above 100, the previous lift stays.
float LiftFor(float reading, float previous)
{
    if (reading <= 50)
        return 0;
    if (reading <= 70)
        return previous;
    if (reading <= 75)
        return 10;
    if (reading <= 80)
        return 20;
    if (reading <= 85)
        return 25;
    if (reading <= 90)
        return 30;
    if (reading <= 95)
        return 35;
    if (reading <= 100)
        return 40;
    return previous;
}

// The second test looks at the value as the first one left it, so a doubled reading is never multiplied again.
float BoundFor(float reading)
{
    float bound = reading;
    if (bound > 30 && bound <= 50)
        bound *= 2;
    if (bound > 50 && bound <= 60)
        bound *= 2.5f;
    return bound;
}

int ToTwips(float value)
{
    return static_cast<int>(std::lround(value));
}

TracePoints Unmoved()
{
    TracePoints points{};
    points.y.fill(TraceCentreY);
    points.moved = false;
    return points;
}

} // namespace

TracePoints RandomTraceTick(TraceState &state, float reading, RandomSource &random)
{
    state.LevelLift = LiftFor(reading, state.LevelLift);
    const float bound = BoundFor(reading);
    for (float &height : state.PointHeight) {
        // The product of two single-precision values is exact in double precision, so a draw just below 1 never
        // rounds up to bound + 1.
        const double scaled = static_cast<double>(bound + 1) * static_cast<double>(random.next());
        height = static_cast<float>(std::floor(scaled));
    }

    TracePoints points = Unmoved();
    const qint16 phase = state.DisplayPhase;
    if (phase >= 0 && phase <= 3) {
        const auto &multiplier = LiftMultiplier[static_cast<std::size_t>(phase)];
        const bool evenAbove = phase <= 1;
        for (int k = 0; k < TracePointCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const float sign = ((k % 2 == 0) == evenAbove) ? 1.0f : -1.0f;
            points.y[i] = ToTwips(TraceCentreY + sign * state.PointHeight[i] + multiplier[i] * state.LevelLift);
        }
        points.moved = true;
    }

    state.DisplayPhase = static_cast<qint16>(phase + 1);
    if (state.DisplayPhase > 3)
        state.DisplayPhase = 0;
    return points;
}

TracePoints EnvelopeTraceTick(TraceState &state, float reading)
{
    TracePoints points = Unmoved();
    if (reading == 0) {
        std::fill_n(state.PointHeight.begin(), EnvelopeHeightCount, 0.0f);
    } else {
        if (reading > 0 && reading <= 100) {
            for (int j = 0; j < EnvelopeHeightCount; ++j) {
                const auto i = static_cast<std::size_t>(j);
                state.PointHeight[i] = reading > static_cast<float>(EnvelopeThreshold[i]) ? 10.0f * (15 - j) : 0.0f;
            }
        }
        // Any phase but 0 (2 and 3 left by random mode included) puts the even points above the centre line.
        const float evenSign = state.DisplayPhase != 0 ? -1.0f : 1.0f;
        for (int k = 0; k < TracePointCount; ++k) {
            const float height = state.PointHeight[static_cast<std::size_t>(std::min(k, TracePointCount - 1 - k))];
            const float sign = k % 2 == 0 ? evenSign : -evenSign;
            points.y[static_cast<std::size_t>(k)] = ToTwips(TraceCentreY + sign * height);
        }
        points.moved = true;
    }

    state.DisplayPhase = static_cast<qint16>(state.DisplayPhase + 1);
    if (state.DisplayPhase > 1)
        state.DisplayPhase = 0;
    return points;
}

int SegmentLeft(int p, bool defaultDensity)
{
    Q_ASSERT(p >= 1 && p <= TraceSegmentCount);
    if (p < 1 || p > TraceSegmentCount)
        return 0;
    if (!defaultDensity)
        return AlternativeLeft[static_cast<std::size_t>(p - 1)];
    if (p == 1)
        return 0;
    return 50 + 90 * ((p - 2) / 2) + TraceSegmentWidth * ((p - 2) % 2);
}

int SegmentLineNumber(int p)
{
    Q_ASSERT(p >= 1 && p <= TraceSegmentCount);
    if (p <= 8)
        return p + 1;
    if (p == 9)
        return 1;
    return p;
}

int SegmentPosition(int lineNumber)
{
    Q_ASSERT(lineNumber >= 1 && lineNumber <= TraceSegmentCount);
    if (lineNumber == 1)
        return 9;
    if (lineNumber <= 9)
        return lineNumber - 1;
    return lineNumber;
}
