#include "playback/NowPlaying.h"

#include "core/FileName.h"

#include <cmath>

QString RotateMarquee(const QString &text)
{
    if (text.isEmpty()) {
        return text;
    }
    return text.mid(1, 140) + text.at(0);
}

QString FileNameOf(const QString &path)
{
    return filename::shown(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString MakeTitleBanner(const QString &fileName, int leadingBlanks, int trailingBlanks)
{
    return QString(leadingBlanks, QLatin1Char(' ')) + fileName + QString(trailingBlanks, QLatin1Char(' '));
}

VolumeTarget StepVolumeTarget(bool up, int step, int R, int left, int right)
{
    if (up) {
        if (R > 100 - step) {
            return {100, 100, false};
        }
        return {left + step, right + step, true};
    }
    if (R < step) {
        return {0, 0, false};
    }
    return {left - step, right - step, true};
}

namespace
{

// The twips the track keeps beyond the thumb's travel: the thumb's own width and a little room.
constexpr int TrackBeyondTravel = 440;
// The longest travel the designed track holds, and the longest song whose travel is length / 180.
constexpr int LongestTravel = DesignedTrackWidth - TrackBeyondTravel;
constexpr qint32 LongestAtDesignedScale = qint32(LongestTravel) * 180;

bool fitsDesignedScale(qint32 songLength)
{
    return songLength <= LongestAtDesignedScale;
}

} // namespace

double ThumbLeftForPosition(qint32 songPosition, qint32 songLength)
{
    if (fitsDesignedScale(songLength)) {
        return songPosition / 180.0;
    }
    // Past the end of the song (a length still being counted) the thumb stays at the end of its travel.
    return qMin(double(songPosition) / songLength, 1.0) * LongestTravel;
}

int TrackWidthForLength(qint32 songLength)
{
    if (!fitsDesignedScale(songLength)) {
        return DesignedTrackWidth;
    }
    return songLength / 180 + TrackBeyondTravel;
}

qint32 SeekArgumentForThumb(double thumbLeft, qint32 songLength)
{
    // Rounds half to even, as the conversion to a 32-bit integer always has.
    if (fitsDesignedScale(songLength)) {
        return static_cast<qint32>(std::nearbyint(thumbLeft * 200.0));
    }
    // The song's milliseconds at that share of the travel, in the engine's units of 0.9 ms.
    return static_cast<qint32>(std::nearbyint(thumbLeft / LongestTravel * songLength / 0.9));
}

double DragThumbLeft(double dragLeft, double pointerX, double grabX, double twipsPerPixel, qint32 songLength)
{
    double left = dragLeft + (pointerX - grabX) / twipsPerPixel;
    if (left < 0) {
        left = 0;
    }
    if (!fitsDesignedScale(songLength)) {
        return qMin(left, double(LongestTravel));
    }
    if (left > songLength / 180.0) {
        left = songLength / 180;
    }
    return left;
}

qint16 StepBack(int index, int by, int count)
{
    int result = index - by;
    if (result < 0) {
        result = count - 1;
    }
    return static_cast<qint16>(result);
}
