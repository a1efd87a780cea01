#pragma once

#include "core/FileName.h"

#include <QByteArray>
#include <QString>
#include <QTypeInfo>

// One song of the playlist: the file it plays (a file name as core/FileName.h holds it), from which the lists
// work out the name they show.
struct Song {
    QString path;
    // The bytes a playlist file held for the path, when they are not the path's own bytes (an entry read as
    // Windows-1252): a save writes them back as they were read. Empty otherwise.
    QByteArray entry;

    // The text after the last "/" of a path, unchanged (extension and letter case stay). A path without a "/" is
    // its own name; one that ends with "/" has the empty name.
    static QString displayName(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

    static Song fromPath(const QString &path) { return Song{path, {}}; }

    // The name the lists show: the display name, with U+FFFD for each byte of it that is no text. Worked out when
    // a row is drawn rather than kept, since a list of 32,766 songs shows a few dozen at a time.
    QString name() const { return filename::shown(displayName(path)); }

    // What a playlist line holds for the song.
    QByteArray bytes() const { return entry.isEmpty() ? filename::encode(path) : entry; }

    bool operator==(const Song &other) const = default;
};
// Moved in memory as a whole when a list of 32,766 songs grows.
Q_DECLARE_TYPEINFO(Song, Q_RELOCATABLE_TYPE);
