#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Gives a widget's text one colour, whichever role its kind of widget draws text with: labels and group
// captions (WindowText), lists and fields (Text), option buttons (ButtonText, and Text for the option's dot).
inline void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}
