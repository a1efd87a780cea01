// The Player's layout for screens that are not at 96 dpi: every element keeps its size in pixels counted at
// 12 twips a pixel, so its twip values are about four fifths of the designed ones, rounded to fit the skin.
// Text elements change to "Small Fonts" at 6 points (Label19 at 7), keeping their weight.

#include "base/SkinImage.h"
#include "base/Twips.h"
#include "playback/LevelTraceWidget.h"
#include "playback/Player.h"
#include "playback/TimeRow.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

constexpr int Keep = -1;

struct AlternativePlace {
    const char *name;
    int left;
    int top;
    int width; // Keep: a text sizes itself to its text
    int height;
    double points; // 0: not a text element
};

// Places are relative to the parent: Label1, Label3 lie in Picture2, Label5, Label6 in Picture3. The time readout
// (the captions, the times and the "00" columns) is one face at one size, each row at one top, so that its three
// parts stand on one baseline.
constexpr AlternativePlace Places[] = {
    // Transport row.
    // Transport row: the pictures keep their designed size in pixels, which at 12 twips a pixel is four fifths
    // of the designed twips (270 x 255 designed are 216 x 204), so that each covers its lit button in the
    // background as on the designed layout.
    {"imgplay", 180, 1040, 216, 204, 0},
    {"imgpause", 410, 1040, 216, 204, 0},
    {"imgPauseP", 410, 1040, 216, 204, 0},
    {"imgstop", 630, 1040, 216, 204, 0},
    {"imgseek2", 860, 1040, 216, 204, 0},
    {"imgSeek1", 1092, 1040, 216, 204, 0},
    {"imgLoad", 1320, 1040, 276, 204, 0},
    {"imgVolumeDown", 1630, 1040, 228, 204, 0},
    {"imgVolumeUp", 1870, 1040, 228, 204, 0},
    {"Playlist", 2240, 1040, 264, 204, 0},
    {"Shuffle1", 2520, 1040, 276, 204, 0},
    {"Shuffle2", 2520, 1040, 276, 204, 0},
    {"Tools", 2800, 1040, 276, 204, 0},
    // Seek track, title, level panel and title images.
    {"Picture10", 220, 1330, 2750, 110, 0},
    {"Picture11", 0, 0, 348, 108, 0}, // the thumb at its designed 29 x 9 pixels, inside the track
    // The title box at its designed 13 pixels of height (160 twips), over the skin's title glass; 200 twips would
    // run into the output readout below it.
    {"Text1", 1320, 230, 1690, 160, 6},
    {"Picture4", 230, 550, 1060, 400, 0},
    {"ShadeMode", 2750, 70, 108, 120, 0},
    {"Minimize", 2910, 70, 108, 96, 0},
    {"imgClose", 3080, 70, 96, 96, 0},
    // Readouts.
    {"Label7", 410, 240, 850, 144, 6},
    {"Label4", 410, 400, 850, 144, 6},
    {"Label9", 1344, 600, Keep, Keep, 6},
    {"Label12", 1728, 600, 492, 144, 6},
    {"Label16", 2304, 600, Keep, Keep, 6},
    {"Label15", 2688, 600, Keep, Keep, 6},
    {"Label11", 1344, 780, Keep, Keep, 6},
    {"Label13", 1728, 780, 492, 144, 6},
    {"Label17", 2304, 780, Keep, Keep, 6},
    {"Label14", 2688, 780, Keep, Keep, 6},
    {"Label18", 1440, 420, Keep, Keep, 6},
    {"Label19", 2640, 410, Keep, Keep, 7},
    // Row captions and their panels, and the level display's small buttons, by the four-fifths rule.
    // The readout's panels as tall as their second line needs, clear of the level panel below.
    {"Picture2", 224, 232, 396, 310, 0},
    {"Label1", 0, 8, Keep, Keep, 6},
    {"Label3", 0, 168, Keep, Keep, 6}, // on the elapsed time's line: 232 + 168 = 400
    {"Picture3", 1056, 240, 216, 310, 0},
    {"Label5", 0, 0, Keep, Keep, 6},
    {"Label6", 0, 160, Keep, Keep, 6},
    {"Image1", 80, 576, 60, 84, 0},
    {"Image2", 84, 696, 60, 84, 0},
    {"Image3", 80, 816, 60, 60, 0},
    {"Image4", 84, 900, 60, 60, 0},
};

// The readouts that keep a minimum width for their changing numbers: 450 twips designed.
constexpr int ReadoutMinimumWidth = 360;

} // namespace

void Player::applyLayout(bool defaultDensity)
{
    if (defaultDensity) {
        return;
    }
    for (const AlternativePlace &place : Places) {
        auto *element = findChild<QWidget *>(QLatin1String(place.name));
        if (!element) {
            continue;
        }
        if (place.points > 0) {
            QFont font = twips::designFont(QStringLiteral("Small Fonts"), place.points, element->font().bold());
            if (element == totalTime || element == elapsedTime) {
                SetTimeRowFont(static_cast<QLabel *>(element), font);
            } else {
                element->setFont(font);
            }
        }
        if (place.width == Keep) {
            if (auto *text = qobject_cast<QLabel *>(element)) {
                text->adjustSize();
            }
            twips::move(element, place.left, place.top);
        } else {
            twips::place(element, place.left, place.top, place.width, place.height);
        }
    }
    // The time labels take the room between the panels as placed here.
    fitTimeRows();
    for (QLabel *readout : {tagFlag, volumeReadout, levelReadout}) {
        readout->setMinimumWidth(twips::toPixels(ReadoutMinimumWidth));
        readout->adjustSize();
    }
    levelTrace->setGeometry(levelPanel->rect());
    levelTrace->setAlternativeLayout(true);
    resize(twips::toPixels(3240), twips::toPixels(1548));
}
