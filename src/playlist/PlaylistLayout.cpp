#include "playlist/PlaylistLayout.h"

namespace
{

PlaylistLayout designed()
{
    PlaylistLayout layout;
    layout.width = 4680;
    layout.height = 3600;
    layout.nameFontPoints = 6.75;
    // clang-format off
    layout.places = {
        {QStringLiteral("List2"), 195, 180, 4305, 3000},
        {QStringLiteral("List3"), 195, 180, 4305, 3000},
        {QStringLiteral("imgSave"), 120, 3315, 300, 120},
        {QStringLiteral("imgClear"), 560, 3315, 360, 120},
        {QStringLiteral("imgLoad"), 1050, 3315, 345, 120},
        {QStringLiteral("add1"), 1545, 3315, 270, 120},
        {QStringLiteral("Delete1"), 1950, 3315, 435, 120},
        {QStringLiteral("Searchcpu"), 2535, 3315, 450, 120},
        {QStringLiteral("LoadDir"), 3135, 3315, 615, 135},
        {QStringLiteral("Minimize"), 4110, 3300, 165, 165},
        {QStringLiteral("pclose"), 4425, 3320, 120, 120},
    };
    // clang-format on
    return layout;
}

// The button sizes follow the rule of four fifths like their places, so that each picture keeps covering the
// lit button that the background, drawn at four fifths with the window, shows beneath it.
PlaylistLayout alternative()
{
    PlaylistLayout layout;
    layout.width = 3744;
    layout.height = 2880;
    layout.nameFontPoints = 6;
    // clang-format off
    layout.places = {
        {QStringLiteral("List2"), 140, 170, 3450, 2400},
        {QStringLiteral("List3"), 140, 170, 3450, 2400},
        {QStringLiteral("imgSave"), 100, 2650, 240, 96},
        {QStringLiteral("imgClear"), 440, 2650, 288, 96},
        {QStringLiteral("imgLoad"), 840, 2650, 276, 96},
        {QStringLiteral("add1"), 1230, 2650, 216, 96},
        {QStringLiteral("Delete1"), 1560, 2650, 348, 96},
        {QStringLiteral("Searchcpu"), 2030, 2650, 360, 96},
        {QStringLiteral("LoadDir"), 2510, 2650, 492, 108},
        {QStringLiteral("Minimize"), 3290, 2640, 132, 132},
        {QStringLiteral("pclose"), 3540, 2650, 96, 96},
    };
    // clang-format on
    return layout;
}

} // namespace

PlaylistLayout PlaylistWindowLayout(bool defaultDensity)
{
    return defaultDensity ? designed() : alternative();
}
