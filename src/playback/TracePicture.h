#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRgb>

#include <span>
#include <vector>

// The trace's picture drawn by hand, pixel by pixel: the level display draws it with every tick, and a painter
// spends more setting itself up for 29 short lines than the lines themselves cost.

// Fills `picture` (RGB32) with black and draws each line one pixel wide in `colour`, both ends included. The
// pixels are the ones a painter puts for the same line with a one-pixel pen without antialiasing (the usual square
// cap), for lines whose ends lie no more than a pixel outside the picture; pixels outside the picture are left out.
void DrawTracePicture(QImage &picture, std::span<const QLine> lines, QRgb colour);

// What an element in front of the trace adds to its picture: the pixels of its premultiplied picture that are not
// wholly transparent, laid over the trace as a painter lays the whole picture (source over).
class FrontPixels
{
public:
    FrontPixels() = default;
    // `premultiplied` in Format_ARGB32_Premultiplied.
    explicit FrontPixels(const QImage &premultiplied);

    // Lays the pixels over `picture` (RGB32) with the element's top left corner at `at`.
    void drawOver(QImage &picture, QPoint at) const;

private:
    struct Pixel {
        int x;
        int y;
        QRgb premultiplied;
    };
    std::vector<Pixel> pixels_;
};
