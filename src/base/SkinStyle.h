#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// The skin's colours and faces for what the toolkit draws itself: the Tools menu, message boxes, tooltips, the
// About and tag windows, the directory panel's lists and keys. The file dialogs stay the desktop's. Dark graphite,
// light text, ember highlight, as the skin pictures are drawn (assets/README.md), instead of the toolkit's default
// light look.
namespace skinstyle
{

// The skin's sans face for texts the toolkit draws: "MS Sans Serif" 8.25 points as the windows name it.
QFont font();

// A palette for widgets on the skin: graphite window, glass fields, light text, ember selection.
QPalette palette();

// Raised graphite keys with a light caption; pressed, the face sinks and the caption turns ember.
QString keyStyleSheet();

// A popup menu: graphite panel, light items, the item under the mouse in ember.
QString menuStyleSheet();

// A message box: the palette above, its texts light, its buttons keys.
QString messageBoxStyleSheet();

// Gives every tooltip of the program the skin's dark face and light text, as its menus have; the desktop's
// tooltips would be light on the dark windows.
void styleToolTips();

// Gives a list, tree or combo box the glass of the display panels: black inside, light text, ember selection.
void styleList(QWidget *list);

} // namespace skinstyle
