#pragma once

#include <QPoint>

// Where the preferences window opens, in twips (x left, y top): a quarter of the free screen width from the left
// edge, so that it stands beside the centred main window, and vertically centred.
constexpr QPoint quarterPlace(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
{
    return {(screenWidth - windowWidth) / 4, (screenHeight - windowHeight) / 2};
}
