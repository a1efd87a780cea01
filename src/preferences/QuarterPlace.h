#pragma once

// Where the preferences window opens, in twips: a quarter of the free screen width from the left edge (so it
// stands beside the main window, which is centred) and vertically centred.
struct TwipPlace
{
    int left;
    int top;
};

constexpr TwipPlace quarterPlace(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    return {(screenWidth - windowWidth) / 4, (screenHeight - windowHeight) / 2};
}
