#pragma once

#include <QString>
#include <QStringList>

class MessageSeam;
class PlaylistModel;

// The folder of a playlist file, up to and including its last "/": relative entries are found from there.
QString PlaylistFolder(const QString &playlistPath);

// Turns one entry of a playlist file into the path to store. Backslashes of playlists made on Windows become
// "/". An entry that begins with "/" or has a drive letter ("C:") is taken as it is; any other is relative and
// becomes folder + "/" + entry, keeping the doubled "/" at the join exactly as the playlist stores it.
QString ApplyEntryRule(const QString &entry, const QString &folder);

// Reads an M3U or PLS file (the kind comes from the last three characters of the name, in any case) into List1
// alone; List2, the positions and the mode are the caller's. The lists are emptied first, and a name with
// another ending leaves them empty. Returns false when the file cannot be opened (the model is then untouched)
// or when a read fails half-way (the entries read until then stay).
bool ReadPL(const QString &playlistPath, PlaylistModel &model);

// Writes the paths one a line, UTF-8, each line ended by CR LF. On failure it tells the user
// "Unable to write Playlist!" itself and returns false; an existing file is then left as it was.
bool WritePL(const QString &path, const QStringList &paths, MessageSeam &messages);
