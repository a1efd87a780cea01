#include "playback/TracePicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{

// The picture's pixels, taken once: asking the picture for a row checks whether it is shared every time.
struct Pixels {
    explicit Pixels(QImage &picture)
        : bits(reinterpret_cast<QRgb *>(picture.bits())), stride(picture.bytesPerLine() / int(sizeof(QRgb))),
          width(picture.width()), height(picture.height())
    {
    }

    QRgb *at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? bits + std::ptrdiff_t(y) * stride + x : nullptr;
    }

    QRgb *bits;
    int stride;
    int width;
    int height;
};

void put(const Pixels &pixels, int x, int y, QRgb colour)
{
    if (QRgb *pixel = pixels.at(x, y)) {
        *pixel = colour;
    }
}

// One line in 26.6 fixed point along its longer axis, as the painter's one-pixel aliased lines are drawn: the
// square caps take in half a pixel more at each end, and the other coordinate, a 16.16 fixed-point value, moves
// by its slope per pixel and is cut to the pixel under it.
template <typename Plot> void walk(int along1, int across1, int along2, int across2, Plot plot)
{
    if (along1 > along2) {
        std::swap(along1, along2);
        std::swap(across1, across2);
    }
    const auto slope =
        static_cast<std::int32_t>(std::int64_t(across2 - across1) * 64 * 65536 / ((along2 - along1) * 64));
    std::int64_t across = std::int64_t(across1) * 64 * 1024 - (slope >> 1);
    const int start = along1 * 64 - 32;
    const int end = along2 * 64 + 32;
    int step = (start + 32) >> 6;
    const int stop = (end + 32) >> 6;
    const int bias = slope > 0 ? 32 : 0;
    across += (std::int64_t((step << 6) + bias - start) * slope) >> 6;
    for (; step < stop; ++step) {
        plot(step, static_cast<int>(across >> 16));
        across += slope;
    }
}

void drawLine(const Pixels &picture, const QLine &line, QRgb colour)
{
    const int dx = line.x2() - line.x1();
    const int dy = line.y2() - line.y1();
    if (dx == 0 && dy == 0) {
        put(picture, line.x1(), line.y1(), colour);
    } else if (std::abs(dx) < std::abs(dy)) {
        walk(line.y1(), line.x1(), line.y2(), line.x2(), [&](int y, int x) { put(picture, x, y, colour); });
    } else {
        walk(line.x1(), line.y1(), line.x2(), line.y2(), [&](int x, int y) { put(picture, x, y, colour); });
    }
}

// One channel byte of each of x's four times a / 255, rounded as the painter blends.
QRgb byteMul(QRgb x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t) | QRgb(t >> 24);
}

} // namespace

void DrawTracePicture(QImage &picture, std::span<const QLine> lines, QRgb colour)
{
    Q_ASSERT(picture.format() == QImage::Format_RGB32);
    picture.fill(QRgb(0xff000000));
    const Pixels pixels(picture);
    for (const QLine &line : lines) {
        drawLine(pixels, line, colour);
    }
}

FrontPixels::FrontPixels(const QImage &premultiplied)
{
    Q_ASSERT(premultiplied.format() == QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                pixels_.push_back(Pixel{x, y, row[x]});
            }
        }
    }
}

void FrontPixels::drawOver(QImage &picture, QPoint at) const
{
    const Pixels pixels(picture);
    for (const Pixel &pixel : pixels_) {
        QRgb *under = pixels.at(at.x() + pixel.x, at.y() + pixel.y);
        if (!under) {
            continue;
        }
        const uint alpha = qAlpha(pixel.premultiplied);
        *under = alpha == 255 ? pixel.premultiplied : pixel.premultiplied + byteMul(*under, 255 - alpha);
    }
}
