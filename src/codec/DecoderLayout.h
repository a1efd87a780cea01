#pragma once

#include <QList>
#include <QString>

// The encoder/decoder window's layout: its size, the place and size in twips of each element it moves, and the
// point sizes of its texts.
struct DecoderLayout {
    struct Place {
        QString name;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    int width = 0;
    int height = 0;
    QList<Place> places;
    double textPoints = 0;   // lists, file-name boxes, options, labels
    double choicePoints = 0; // the bit-rate and sample-rate boxes
    bool smallFonts = false; // the alternative layout's "Small Fonts" in place of the design's faces
};

// The design drawn for 96 dots per inch, or, off that density, the layout drawn for 12 twips a pixel: each
// element keeps its designed size in pixels, so its twip values are four fifths of the design; the texts turn
// to "Small Fonts" at 6 points and the choice boxes at 5 points to fit the smaller boxes.
DecoderLayout DecoderWindowLayout(bool defaultDensity);
