#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

// One group of a skin's SVG drawing as a picture. The build (the pictures carried in the program) and the running
// program (other sizes, through the skin drawing module) both draw through here, so a built picture is exactly
// what the program would have drawn itself.
namespace svggroup
{

// Draws the group `id` (the whole drawing when `id` is empty) over all of `image`, cleared first.
inline void drawInto(QImage &image, QSvgRenderer &drawing, const QString &id)
{
    image.fill(Qt::transparent);
    QPainter onto(&image);
    const QRectF target(QPointF(0, 0), QSizeF(image.size()));
    if (id.isEmpty()) {
        drawing.render(&onto, target);
    } else {
        drawing.render(&onto, id, target);
    }
}

// The group `id` at `size` pixels, premultiplied ARGB.
inline QImage draw(QSvgRenderer &drawing, const QString &id, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    drawInto(image, drawing, id);
    return image;
}

} // namespace svggroup
