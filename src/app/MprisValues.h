#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the media-player interface of the session bus reports and asks, worked out from the program's own
// values: the transport's state, the song's title, times in microseconds and the
// volume as a fraction.
namespace mpris
{

enum class Status { Playing, Paused, Stopped };

QString StatusText(Status status);

// The title a desktop shows: the tag's title when it has one that is not blank, else the file name.
QString TrackTitle(const QString &tagTitle, const QString &path);

// The engine's volume (0 to 100) as a fraction, and a fraction asked for as the engine's volume: clamped to
// 0..1 first, so that a desktop widget cannot push the engine outside its range.
double VolumeFraction(int engineVolume);
int EngineVolume(double fraction);

// The engine seeks in units of 0.9 ms.
qint32 SeekUnits(qint64 microseconds);

// Where a relative seek lands: never before the start; nothing when it would pass the end of the song, which
// the media-player interface answers by going on to the next song.
std::optional<qint64> SeekTarget(qint64 positionUs, qint64 offsetUs, qint64 lengthUs);

} // namespace mpris
