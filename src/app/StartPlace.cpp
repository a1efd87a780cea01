/*
 * Computes the main window's start rectangle in twips, centred on the screen and lifted above the
 * middle.
 */
#include "app/StartPlace.h"

namespace
{
constexpr int AlternativeWidth = 3240;
constexpr int AlternativeHeight = 1548;
constexpr int DesignLift = 1800;
constexpr int AlternativeLift = 1500;
} // namespace

TwipPlace PlayerStartPlace(bool defaultDensity, int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    if (defaultDensity) {
        return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2 - DesignLift, windowWidth,
                windowHeight};
    }
    // Example: a 28800 x 16200 screen gives left (28800 - 3240) / 2 = 12780 and top (16200 - 1548)
    // / 2 - 1500 = 5826.
    return {(screenWidth - AlternativeWidth) / 2, (screenHeight - AlternativeHeight) / 2 - AlternativeLift,
            AlternativeWidth, AlternativeHeight};
}
