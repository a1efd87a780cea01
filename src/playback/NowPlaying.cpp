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

double ThumbLeftForPosition(qint32 songPosition)
{
    return songPosition / 180.0;
}

int TrackWidthForLength(qint32 songLength)
{
    return songLength / 180 + 440;
}

qint32 SeekArgumentForThumb(double thumbLeft)
{
    // Rounds half to even, as the conversion to a 32-bit integer always has.
    return static_cast<qint32>(std::nearbyint(thumbLeft * 200.0));
}

double DragThumbLeft(double dragLeft, double pointerX, double grabX, double twipsPerPixel, qint32 songLength)
{
    double left = dragLeft + (pointerX - grabX) / twipsPerPixel;
    if (left < 0) {
        left = 0;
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
