#pragma once

#include <QImage>
#include <QResource>
#include <QSize>
#include <QString>

#include <algorithm>

// The pictures drawn from the skins when the program is built: one per group of each window's SVG, at the
// group's own size in pixels, and the program icon at the sizes window systems and trays ask for. Each is kept
// uncompressed as raw premultiplied ARGB pixels, named with its size, so that taking one costs neither decoding
// nor a copy: the picture is used where it lies in the program file.
namespace skinpictures
{

inline const QString Prefix = QStringLiteral(":/skin-pictures/");

inline QString sizeSuffix(const QSize &size)
{
    return QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

// "<svg file name>/<group id>@<width>x<height>"
inline QString pictureName(const QString &skinFileName, const QString &id, const QSize &size)
{
    return skinFileName + QLatin1Char('/') + id + sizeSuffix(size);
}

inline constexpr int IconSizes[] = {16, 32, 64, 128};

inline QString iconName(int size)
{
    return QStringLiteral("icon") + sizeSuffix(QSize(size, size));
}

// The picture of that name drawn at that size, or a null image where the build drew none. The image reads the
// program's own resource data (painting on it makes a copy first). A picture with no transparent pixel is RGB32,
// the same bytes, so that the pixmaps made of it draw by copying instead of blending and take no converted copy.
inline QImage picture(const QString &name, const QSize &size)
{
    const QResource resource(Prefix + name);
    if (!resource.isValid() || size.isEmpty() || resource.compressionAlgorithm() != QResource::NoCompression) {
        return {};
    }
    const qsizetype count = qsizetype(size.width()) * size.height();
    if (resource.size() != count * qsizetype(sizeof(QRgb))) {
        return {};
    }
    const auto *pixels = reinterpret_cast<const QRgb *>(resource.data());
    const bool opaque = std::all_of(pixels, pixels + count, [](QRgb pixel) { return qAlpha(pixel) == 255; });
    const QImage image(resource.data(), size.width(), size.height(), size.width() * int(sizeof(QRgb)),
                       opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // Images read pixels a word at a time; data that does not lie on a word boundary is copied.
    return reinterpret_cast<quintptr>(resource.data()) % alignof(QRgb) == 0 ? image : image.copy();
}

} // namespace skinpictures
