#pragma once

#include <QString>

// The now-playing display's rules over plain values; the Player window applies their results.

// One step of the scrolling title: characters 2 to 141 followed by the first one. An empty text stays empty.
QString RotateMarquee(const QString &text);

// The text after the last "/" of a path (the whole path when it has none), with U+FFFD for each byte of the
// name that is no text.
QString FileNameOf(const QString &path);

// The scrolling title's source: the file name padded with blanks on both sides.
QString MakeTitleBanner(const QString &fileName, int leadingBlanks, int trailingBlanks);

// What one volume step asks of the engine. R is the right-channel volume as the display holds it.
// `stepping` is false when the step clamped to 100 or 0; only a real step becomes the saved volume.
struct VolumeTarget {
    int left;
    int right;
    bool stepping;
};
VolumeTarget StepVolumeTarget(bool up, int step, int R, int left, int right);

// The seek bar's scales. The thumb sits at position / 180 twips, the track is length / 180 + 440 twips wide, and a
// thumb released at left edge E seeks to E x 200 (units of 0.9 ms). A song too long for the track's designed width
// (more than 6 min 55.8 s) gets the designed width, and its thumb travels the track at a scale of its own, so that
// the whole song lies within the track and the seek on release still lands where the thumb shows.
constexpr int DesignedTrackWidth = 2750;
double ThumbLeftForPosition(qint32 songPosition, qint32 songLength);
int TrackWidthForLength(qint32 songLength);
qint32 SeekArgumentForThumb(double thumbLeft, qint32 songLength);

// Where a drag puts the thumb's left edge: the pointer's travel since the grab, scaled by the screen's
// twips per pixel, added to the last dragged place, kept between 0 and length / 180 (whole twips), or the end of
// the thumb's travel for a song too long for the track.
double DragThumbLeft(double dragLeft, double pointerX, double grabX, double twipsPerPixel, qint32 songLength);

// The Previous button's step back: `index` minus `by`, wrapping below 0 to the last row.
qint16 StepBack(int index, int by, int count);
