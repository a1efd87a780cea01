#pragma once

#include <QString>

// One song of the playlist: the file it plays and the name the lists show for it.
struct Song {
    QString path;
    QString name;

    // What the list shows for a path: the text after its last "/", unchanged (extension and letter case stay).
    // A path without a "/" is its own name; one that ends with "/" has the empty name.
    static QString displayName(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

    static Song fromPath(const QString &path) { return Song{path, displayName(path)}; }

    bool operator==(const Song &other) const = default;
};
