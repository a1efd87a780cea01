#pragma once

#include <QStringList>

// The entries that the save tests write, about 70 bytes a line, so that a count of entries gives a file size.
inline QStringList SavedEntries(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/music/Artist %1/Album/%1 - a song with a long enough title.mp3").arg(i);
    return paths;
}
