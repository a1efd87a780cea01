#pragma once

#include "playlist/Song.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The written form of a playlist: one line per song, the song's path in the bytes it was read in (its file name
// for a song that came from elsewhere), each line ended by CR LF; no header, no titles, no lengths.

// Whether a line can hold these bytes so that reading the file gives back the same entry: not empty, no line
// end nor any other character that no text holds, not beginning with a blank or "#" (which the reader drops)
// or with a byte order mark, and within the longest line the reader takes.
bool FitsOnPlaylistLine(QByteArrayView bytes);

struct PlaylistText {
    QByteArray content;
    // Songs whose paths no line can hold: they are left out of the content.
    int leftOut = 0;
};

PlaylistText PlaylistFileText(const QList<Song> &songs);
