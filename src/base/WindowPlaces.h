#pragma once

#include <QPoint>

class QWidget;

// Whether the window system keeps the places the program gives its windows. An X server does (and the offscreen
// platform of the tests); a Wayland compositor places every window itself and tells no client where any window is,
// so docking and snapping cannot be done there.
namespace windowsystem
{

bool keepsWindowPlaces();

// Places a borderless top-level window with its top-left corner at `at`, as the window system sees it from the
// first moment. Qt takes a move() of a top-level window as the place of its frame, which it knows only once the
// window has been mapped: the window is created at another place and moved after it appears, and a compositor's
// Xwayland keeps the place a window is created at and ignores that move. A place given as the window's geometry
// goes to the X server with the window's creation.
void placeWindow(QWidget &window, QPoint at);

} // namespace windowsystem
