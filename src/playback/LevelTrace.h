#pragma once

#include "base/RandomSource.h"

#include <QtGlobal>
#include <array>

// The level display's trace: 29 segments joined at 30 end points (k = 0 ... 29) that jump above and below the
// centre line Y = 200 twips with the engine's output level. The functions here hold the animation rules over
// plain values; the widget that paints the segments only receives their results.

inline constexpr int TracePointCount = 30;
inline constexpr int TraceSegmentCount = 29;
inline constexpr int TraceCentreY = 200;
inline constexpr int TraceFlatY = 195;
inline constexpr int TraceSegmentWidth = 40;

// What the two modes keep from one tick to the next. DisplayPhase is the program-wide animation phase: every song
// start sets it back to 0, and both modes share it.
struct TraceState {
    // Random mode: the random height of each point. Envelope mode: entries 0 ... 14 hold the 15 envelope heights.
    std::array<float, TracePointCount> PointHeight{};
    // Random mode only: the lift that the wave adds at high levels.
    float LevelLift = 0;
    qint16 DisplayPhase = 0;
};

// Y of the 30 end points in twips. When moved is false the tick leaves the segments as they are and y is not to
// be drawn.
struct TracePoints {
    std::array<int, TracePointCount> y;
    bool moved;
};

// One random-mode tick for a level reading (0 ... 100 from the engine). Each point gets a random height up to a
// bound that grows with the level, alternating above and below the centre line, plus a lift that travels across
// the panel as a wave over the four phases. Draws exactly one value from `random` per point, in point order.
TracePoints RandomTraceTick(TraceState &state, float reading, RandomSource &random);

// One envelope-mode tick: fixed heights from the reading, smallest in the middle of the panel, the whole zig-zag
// flipping over at every tick. A reading of 0 leaves the trace in its last shape; a reading outside 0 ... 100 keeps
// the previous heights and draws them again.
TracePoints EnvelopeTraceTick(TraceState &state, float reading);

// Left end (X1) in twips of segment p (1 ... 29, left to right). The 96-dpi layout places the segments in pairs
// that share a middle point, the last ending at 1300; the layout for other densities uses its own hand-fitted list.
// Every segment is TraceSegmentWidth long in both.
int SegmentLeft(int p, bool defaultDensity);

// The element number of the line that is segment p: Line2 ... Line9, then Line1, then Line10 ... Line29.
int SegmentLineNumber(int p);

// The segment position (1 ... 29) of the line element with this number (1 ... 29).
int SegmentPosition(int lineNumber);
