#pragma once

#include <QString>

class QWidget;

// Names for screen readers and UI automation. Every image button, list and field of a window gets an accessible
// name: its tooltip, else its caption, else the name below for the few elements that have neither.
namespace accessiblenames
{

// The name an element should carry; empty when it has nothing to go by.
QString NameFor(const QString &windowName, const QString &elementName, const QString &toolTip, const QString &caption);

// Names every element of the window that a screen reader reaches and that has no accessible name yet.
void NameElements(QWidget *window);

} // namespace accessiblenames
