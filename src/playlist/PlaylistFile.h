#pragma once

#include "playlist/PlaylistReader.h"

#include <QList>
#include <QString>

class MessageSeam;
class PlaylistModel;

// Reads an M3U or PLS file (the kind comes from the last three characters of the name, in any case) into the
// normal order; the positions and the mode are the caller's. Only a regular file, or a link to one, is read: a
// named pipe or a device is refused before anything waits on it. The reading rules and their limits are in
// PlaylistReader.h.
// - The file cannot be opened, or is no regular file: false, and the model is untouched.
// - A name with an ending other than M3U or PLS: true, the playlist emptied.
// - The file is no text (see PlaylistReader.h): false, and the playlist is left empty.
// - The read fails half-way (the disk fails, or the file goes on past the reader's limits): false, and the
//   playlist is left empty, as if the file could not be read at all. Part of a playlist is never passed on: it
//   would look like the whole one, and a save would then write it back without its tail.
// - Otherwise true, the playlist emptied and then holding the entries.
// Every failure leaves a line in the playlist's log.
bool ReadPL(const QString &playlistPath, PlaylistModel &model);

// Writes the songs one a line in the written form of PlaylistWriter.h, so that a failure never costs the old
// file (see ReplaceFileContent). Songs whose paths no line can hold (a line break in the name) are left out, and
// one message tells the user how many. On failure it tells the user "Unable to write Playlist!" itself and
// returns false; an existing file is then left as it was.
bool WritePL(const QString &path, const QList<Song> &songs, MessageSeam &messages);
