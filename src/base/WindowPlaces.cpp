#include "base/WindowPlaces.h"

#include <QGuiApplication>
#include <QWidget>

namespace windowsystem
{

bool keepsWindowPlaces()
{
    // Qt's Wayland platforms are all named "wayland" and a suffix for their buffer integration.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void placeWindow(QWidget &window, QPoint at)
{
    window.setGeometry(QRect(at, window.size()));
}

} // namespace windowsystem
