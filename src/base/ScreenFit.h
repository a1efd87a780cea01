#pragma once

#include <QRect>

class QWidget;

// Where a window placed at `window` goes so that it lies on `area`, the screen's available area (the screen less
// the desktop's panels): moved the least distance that brings it inside, never resized. A window taller or wider
// than the area lies at its top or left edge, so that its top and its left edge, where its caption and its drag
// surface are, stay on the screen.
QRect KeepOnArea(const QRect &window, const QRect &area);

// Moves a top-level window, placed but not necessarily shown, onto the available area of the screen it lies on
// (the primary screen when it lies on none), keeping its size.
void KeepOnScreen(QWidget *window);
