/*
 * Writes songs as playlist lines, one per song, keeping only the lines that the reader's rules
 * would read back as the same entry and counting the songs left out.
 */
#include "playlist/PlaylistWriter.h"

#include "playlist/PlaylistReader.h"

bool FitsOnPlaylistLine(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > playlist_limits::MaxLineBytes)
        return false;
    if (bytes.front() == ' ' || bytes.front() == '#' || bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    // Line ends are among the characters that no text holds.
    return !HoldsNoTextCharacter(bytes);
}

PlaylistText PlaylistFileText(const QList<Song> &songs)
{
    PlaylistText text;
    for (const Song &song : songs) {
        const QByteArray line = song.bytes();
        if (!FitsOnPlaylistLine(line)) {
            ++text.leftOut;
            continue;
        }
        text.content.append(line);
        // Every line ends in CR LF, the last one included.
        text.content.append("\r\n");
    }
    return text;
}
