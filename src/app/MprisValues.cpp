/*
 * Conversions between the program's values and what the MPRIS interface reports or asks: status
 * text, the shown title, volume as a fraction, engine seek units and relative seek targets.
 */
#include "app/MprisValues.h"

#include "core/FileName.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mpris
{

QString StatusText(Status status)
{
    switch (status) {
    case Status::Playing:
        return QStringLiteral("Playing");
    case Status::Paused:
        return QStringLiteral("Paused");
    case Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString TrackTitle(const QString &tagTitle, const QString &path)
{
    // A title made only of spaces falls back to the file name.
    if (!tagTitle.trimmed().isEmpty()) {
        return tagTitle.trimmed();
    }
    return filename::shown(QFileInfo(path).fileName());
}

double VolumeFraction(int engineVolume)
{
    return std::clamp(engineVolume, 0, 100) / 100.0;
}

int EngineVolume(double fraction)
{
    if (std::isnan(fraction)) {
        return 0;
    }
    // NaN gives 0; otherwise, for example, 0.456 gives 46 and 1.7 is clamped to give 100.
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

qint32 SeekUnits(qint64 microseconds)
{
    // Negative times become 0 before dividing; for example, 1800000 µs gives 2000 units, and the
    // result is capped at the qint32 maximum.
    const qint64 units = std::max<qint64>(0, microseconds) / 900;
    return static_cast<qint32>(std::min<qint64>(units, std::numeric_limits<qint32>::max()));
}

std::optional<qint64> SeekTarget(qint64 positionUs, qint64 offsetUs, qint64 lengthUs)
{
    // Compared as a distance, so that no offset, however large, overflows the sum.
    if (offsetUs > lengthUs - positionUs) {
        return std::nullopt;
    }
    return std::max<qint64>(0, positionUs + offsetUs);
}

} // namespace mpris
