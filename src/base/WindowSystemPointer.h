#pragma once

#include <QPoint>

#include <optional>

class QWindow;

// What the window system itself says about the pointer and a window, asked of the X server directly. While the
// window manager moves a window it holds the pointer, and the program receives neither its motion nor the
// button's release: only the server can tell that the drag has ended and where the window now is.
//
// On any other platform (offscreen, a native Wayland session) the program's own view answers: the buttons of the
// last mouse event it received, and no position.
namespace windowsystem
{

// Whether the mouse button is held down now.
bool buttonDown(Qt::MouseButton button);

// The top-left corner of the window's contents on the screen, in the window's device-independent pixels, as the
// server has it now; nothing where the server cannot be asked.
std::optional<QPoint> windowPosition(const QWindow *window);

} // namespace windowsystem
