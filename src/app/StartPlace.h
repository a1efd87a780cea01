#pragma once

// Where the main window goes at start, in twips. At 96 dpi it keeps its size and sits centred, 1800 twips above
// the middle. On any other density it takes the 3240 x 1548 size of the alternative layout and sits centred,
// 1500 twips above the middle. Screen and window figures are in twips.
struct TwipPlace {
    int left;
    int top;
    int width;
    int height;

    friend bool operator==(const TwipPlace &, const TwipPlace &) = default;
};

TwipPlace PlayerStartPlace(bool defaultDensity, int screenWidth, int screenHeight, int windowWidth, int windowHeight);
