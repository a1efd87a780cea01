#pragma once

// How one way of starting a song differs from the others, once the song to play is chosen. The playlist's
// starts (Playit, Nextsong, Previoussong), the Play key and the compact window's replay share one routine of the
// transport and differ only in these details.
struct SongStartStyle {
    // Whether LastFile names the chosen song before the engine opens it (so a song that fails to open is still
    // the one Play and replay know), or only once it plays.
    bool lastFileBeforeOpening;
    // Whether the volume keys come on before the engine opens the song, or only once it plays.
    bool volumeKeysBeforeOpening;
    // The blanks on each side of the file name in the scrolling title; a song from the shuffled order gets
    // `shuffledLeadingBlanks` in front.
    int leadingBlanks;
    int shuffledLeadingBlanks;
    int trailingBlanks;
    // Whether the start fills the song's own fields: the hidden tag field, the rates, the seek thumb back at the
    // left, the volume readouts and the seek track's width.
    bool fillsSongFields;
    // Whether the seek thumb also goes back to the top of its track.
    bool thumbToTop;
    // Whether the paused look of the pause key is taken away.
    bool clearsPausedLook;
};

namespace songstart
{

// Playit, Nextsong and Previoussong, from the main window or the playlist window.
inline constexpr SongStartStyle FromPlaylist{true, true, 25, 26, 15, true, false, true};
// The Play key: plays the song last started again, or the first of the list.
inline constexpr SongStartStyle PlayKey{false, true, 25, 25, 12, true, true, false};
// The compact window's Play key: the song last started, from its beginning, with the main window's song fields
// left as they are.
inline constexpr SongStartStyle Replay{true, false, 25, 25, 12, false, false, false};

} // namespace songstart
