#pragma once

#include <QString>

// The tag fields shown for a song. Every field is text; a field the tag lacks (or a year of 0) is empty.
struct SongTags {
    bool hasTag = false;
    QString title;
    QString artist;
    QString album;
    QString year;
};

// Reads the ID3v2, ID3v1 or APE tag of an MP3 file (ID3v2 first where several are present). A file without a
// tag, or one that cannot be read, gives hasTag false and empty fields.
SongTags readSongTags(const QString &path);
