#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The skin's glass, the lightest of its near-black surfaces (the display panels, the lists, the glass).
inline const QColor DarkGlass{0x0a, 0x0c, 0x0f};

// The colour a text of the chosen colour `chosen` is drawn in on the dark `surface`: the chosen colour itself
// where it reads there, else the same hue made lighter, mixed with white just enough to stand 4.5 : 1 apart from
// the surface, the contrast small text needs. On the near-black surfaces pure blue is drawn as a light blue; the
// other colours the user can choose read as they are. The chosen colour stays what the settings store and compare.
QColor LegibleOnDark(const QColor &chosen, const QColor &surface = DarkGlass);

// The contrast of two colours as the Web Content Accessibility Guidelines measure it: 1 (none) to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// Gives a widget's text one colour, whichever role its kind of widget draws text with: labels and group
// captions (WindowText), lists and fields (Text), option buttons (ButtonText, and Text for the option's dot).
// The colour is drawn as LegibleOnDark gives it.
inline void setTextColour(QWidget *widget, const QColor &colour)
{
    const QColor drawn = LegibleOnDark(colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, drawn);
    palette.setColor(QPalette::ButtonText, drawn);
    palette.setColor(QPalette::Text, drawn);
    widget->setPalette(palette);
}
