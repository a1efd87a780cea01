#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QRect>
#include <QWidget>

// Window designs place every element in twips. Qt lays widgets out in device-independent pixels, which
// are 15 twips each whatever the screen density; high-density screens scale the whole window instead.
namespace twips {

constexpr int PerPixel = 15;

constexpr int toPixels(int value)
{
    return (value >= 0 ? value + PerPixel / 2 : value - PerPixel / 2) / PerPixel;
}

constexpr int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// Places a widget at a twip position with a twip size.
inline void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

inline void move(QWidget *widget, int left, int top)
{
    widget->move(toPixels(left), toPixels(top));
}

inline int left(const QWidget *widget)
{
    return fromPixels(widget->x());
}

inline int top(const QWidget *widget)
{
    return fromPixels(widget->y());
}

inline int width(const QWidget *widget)
{
    return fromPixels(widget->width());
}

inline int height(const QWidget *widget)
{
    return fromPixels(widget->height());
}

// A font of the window designs. "Times New Roman" falls back to Liberation Serif (same metrics); the old
// bitmap faces "MS Sans Serif" and "Small Fonts" to small sans faces of the same point size.
inline QFont designFont(const QString &family, double pointSize, bool bold = false)
{
    QFont font;
    if (family == QLatin1String("Times New Roman")) {
        // Only a face that is installed is named first: a missing first family makes every use of the font
        // search the whole font list for substitutes.
        static const bool installed = QFontDatabase::hasFamily(family);
        font.setFamilies(installed ? QStringList{family, QStringLiteral("Liberation Serif")}
                                   : QStringList{QStringLiteral("Liberation Serif")});
    } else {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace twips
