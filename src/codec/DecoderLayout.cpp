/*
 * Holds the encoder/decoder window's two layouts as tables of twip rectangles keyed by element
 * name, and picks one of them. Each call builds a fresh copy. Both tables list the same names in
 * the same order, with the same text point-size fields and a font flag.
 */
#include "codec/DecoderLayout.h"

namespace
{

// The design at 15 twips a pixel: 5685 × 3615 twips comes to 379 × 241 pixels.
DecoderLayout designed()
{
    // encode1, encode2, picDecode and picDecode2 share one rectangle, and Picture1 and Label1
    // share one corner, so those elements stand on the same spot in the window.
    DecoderLayout layout;
    layout.width = 5685;
    layout.height = 3615;
    layout.textPoints = 8.25;
    layout.choicePoints = 8.25;
    // clang-format off
    layout.places = {
        {QStringLiteral("Option1"), 120, 3000, 760, 210},
        {QStringLiteral("Option2"), 120, 3240, 780, 195},
        {QStringLiteral("List1"), 340, 420, 2470, 1380},
        {QStringLiteral("List2"), 2840, 420, 2470, 1380},
        {QStringLiteral("Combo1"), 170, 2160, 1335, 270},
        {QStringLiteral("Combo2"), 170, 2400, 1335, 270},
        {QStringLiteral("txtFilename"), 1680, 2170, 3660, 240},
        {QStringLiteral("txtOutname"), 1680, 2410, 3660, 240},
        {QStringLiteral("picMp3"), 1020, 3060, 1020, 300},
        {QStringLiteral("picWav"), 2160, 3060, 1005, 300},
        {QStringLiteral("encode1"), 3480, 3060, 840, 300},
        {QStringLiteral("encode2"), 3480, 3060, 840, 300},
        {QStringLiteral("picDecode"), 3480, 3060, 840, 300},
        {QStringLiteral("picDecode2"), 3480, 3060, 840, 300},
        {QStringLiteral("Picture1"), 1680, 2760, 1695, 135},
        {QStringLiteral("Label1"), 1680, 2760, 1695, 210},
        {QStringLiteral("lblComplete"), 4560, 3120, 1035, 210},
        {QStringLiteral("Image1"), 5100, 120, 180, 180},
        {QStringLiteral("imgClose"), 5385, 120, 180, 180},
    };
    // clang-format on
    return layout;
}

// Four fifths of every design value, as the rule wants; the title images are the ones given outright.
DecoderLayout alternative()
{
    // At 12 twips a pixel, 4550 × 2890 twips rounds to 379 × 241 pixels, the design's size. For
    // example, List1's 2470 × 1380 at 15 and 1976 × 1104 at 12 are both about 165 × 92 pixels.
    DecoderLayout layout;
    layout.width = 4550;
    layout.height = 2890;
    // The point sizes are given outright rather than scaled from the design's 8.25.
    layout.textPoints = 6;
    layout.choicePoints = 5;
    layout.smallFonts = true;
    // clang-format off
    layout.places = {
        {QStringLiteral("Option1"), 96, 2400, 608, 168},
        {QStringLiteral("Option2"), 96, 2592, 624, 156},
        {QStringLiteral("List1"), 272, 336, 1976, 1104},
        {QStringLiteral("List2"), 2272, 336, 1976, 1104},
        {QStringLiteral("Combo1"), 136, 1728, 1068, 216},
        {QStringLiteral("Combo2"), 136, 1920, 1068, 216},
        {QStringLiteral("txtFilename"), 1344, 1736, 2928, 192},
        {QStringLiteral("txtOutname"), 1344, 1928, 2928, 192},
        {QStringLiteral("picMp3"), 816, 2448, 816, 240},
        {QStringLiteral("picWav"), 1728, 2448, 804, 240},
        {QStringLiteral("encode1"), 2784, 2448, 672, 240},
        {QStringLiteral("encode2"), 2784, 2448, 672, 240},
        {QStringLiteral("picDecode"), 2784, 2448, 672, 240},
        {QStringLiteral("picDecode2"), 2784, 2448, 672, 240},
        {QStringLiteral("Picture1"), 1344, 2208, 1356, 108},
        {QStringLiteral("Label1"), 1344, 2208, 1356, 168},
        {QStringLiteral("lblComplete"), 3648, 2496, 828, 168},
        {QStringLiteral("Image1"), 4080, 96, 144, 144},
        {QStringLiteral("imgClose"), 4310, 96, 144, 144},
    };
    // clang-format on
    return layout;
}

} // namespace

// Builds the chosen table anew on every call; whether the screen is at the design's density is for
// the caller to decide.
DecoderLayout DecoderWindowLayout(bool defaultDensity)
{
    return defaultDensity ? designed() : alternative();
}
