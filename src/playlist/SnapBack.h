#pragma once

// A window's place and size in twips.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the playlist window goes when it is let go after a drag: `docked` is true when its top-left corner lies
// within 500 twips (exclusive) of the main window's bottom-right corner, and `left`/`top` then give the docked
// place, under the main window and aligned with its left edge. The test looks at the right edge while the
// dock aligns with the left one, as the playlist window has always snapped. A hidden main window never docks.
struct SnapBackPlace {
    bool docked = false;
    int left = 0;
    int top = 0;
};

SnapBackPlace SnapBack(bool playerVisible, const TwipRect &player, int playlistLeft, int playlistTop);
