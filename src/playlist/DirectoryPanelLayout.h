#pragma once

#include <QRect>

// Places and sizes of the directory panel and its elements, in twips. The panel's frame is in the playlist
// window's coordinates, the elements in the panel's.
struct DirectoryPanelLayout {
    QRect frame;
    QRect drive;  // Drive1
    QRect folder; // Dir1
    QRect files;  // File1
    QRect load;   // Command1, "Load Directory"
    QRect cancel; // Command2, "Cancel"
    // Off 96 dots per inch the texts change to "Small Fonts" 6 pt; the designed fonts do not fit the smaller boxes.
    bool smallFonts = false;
};

// The designed layout at 96 dots per inch, or the one drawn for 12 twips a pixel: the panel then fills the
// playlist window from its corner and every element keeps its size in pixels, four fifths of its twips.
DirectoryPanelLayout directoryPanelLayout(bool defaultDensity);
