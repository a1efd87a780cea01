/*
 * Decides whether a dropped playlist window docks under the main window, and where it goes if it
 * does.
 */
#include "playlist/SnapBack.h"

namespace
{

bool strictlyNear(int value, int target)
{
    // A value exactly 500 twips from the target is not near.
    return value > target - 500 && value < target + 500;
}

} // namespace

SnapBackPlace SnapBack(bool playerVisible, const TwipRect &player, int playlistLeft, int playlistTop)
{
    if (!playerVisible) {
        return {};
    }
    const int bottom = player.top + player.height;
    const int right = player.left + player.width;
    if (!strictlyNear(playlistTop, bottom) || !strictlyNear(playlistLeft, right)) {
        return {};
    }
    return {true, player.left, bottom};
}
