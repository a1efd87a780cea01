#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>

// Window designs place every element in twips, 1/1440 inch. A twip is converted at 1440 / dpi to a pixel, where
// dpi is the screen's logical density: 15 twips a pixel at 96 dpi, 12 at 120. A desktop that scales the program
// (125 %, 200 %) still reports 96, and Qt scales the whole window, so the designed sizes come out scaled.
namespace twips
{

// Twips in one pixel at a logical density; a density that is not a positive number counts as 96.
inline double perPixelAt(double logicalDotsPerInch)
{
    return logicalDotsPerInch > 0 ? 1440.0 / logicalDotsPerInch : 15.0;
}

// Twips in one pixel on the primary screen, read anew at each call; 15 where there is no screen.
inline double perPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return perPixelAt(screen ? screen->logicalDotsPerInchX() : 96.0);
}

// Twips to whole pixels, rounded to the nearest pixel (halves away from zero).
inline int toPixels(int value, double perPixel)
{
    return int(std::lround(value / perPixel));
}

inline int toPixels(int value)
{
    return toPixels(value, perPixel());
}

inline int fromPixels(int pixels, double perPixel)
{
    return int(std::lround(pixels * perPixel));
}

inline int fromPixels(int pixels)
{
    return fromPixels(pixels, perPixel());
}

inline QRect rect(int left, int top, int width, int height)
{
    const double scale = perPixel();
    return QRect(toPixels(left, scale), toPixels(top, scale), toPixels(width, scale), toPixels(height, scale));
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
