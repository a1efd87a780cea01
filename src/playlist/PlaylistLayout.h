#pragma once

#include <QList>
#include <QString>

// One element of the playlist window with its place and size in twips.
struct ElementPlace {
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The playlist window's layout: its size, the places of its lists and buttons and the point sizes of the list
// fonts. The directory panel lays itself out.
struct PlaylistLayout {
    int width = 0;
    int height = 0;
    QList<ElementPlace> places;
    double nameFontPoints = 0; // List2, List3
};

// The design drawn for 96 dots per inch, or, off that density, the layout drawn for 12 twips a pixel: every
// element keeps its designed size in pixels, so its twip values are about four fifths of the design, and the
// list fonts shrink to 6 points to fit the smaller boxes.
PlaylistLayout PlaylistWindowLayout(bool defaultDensity);
