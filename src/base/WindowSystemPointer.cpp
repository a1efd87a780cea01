/*
 * Answers the pointer's button state and a window's place on the screen by asking the X server
 * through the program's own xcb connection. Without that connection it falls back to Qt's
 * last-seen buttons, or to no position. Both queries wait for the server's reply and are asked
 * relative to the first screen's root window.
 */
#include "base/WindowSystemPointer.h"

#include "base/BaseLog.h"
#include "base/X11Requests.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{

using x11::ReplyPtr;

// The root of the first screen the setup lists; XCB_WINDOW_NONE when it lists none.
xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Maps Qt's buttons to the core pointer-state bits. Any other button gives 0, so buttonDown
// reports it as up.
uint16_t buttonMask(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return XCB_BUTTON_MASK_1;
    case Qt::MiddleButton:
        return XCB_BUTTON_MASK_2;
    case Qt::RightButton:
        return XCB_BUTTON_MASK_3;
    default:
        return 0;
    }
}

} // namespace

namespace windowsystem
{

bool buttonDown(Qt::MouseButton button)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection) {
        return QGuiApplication::mouseButtons().testFlag(button);
    }
    const xcb_window_t root = rootWindow(connection);
    ReplyPtr<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr));
    if (!reply) {
        // A missing reply counts as the button being up, so a drag that watches the button ends.
        qCWarning(lcBase) << "the X server did not answer a pointer query";
        return false;
    }
    return (reply->mask & buttonMask(button)) != 0;
}

std::optional<QPoint> windowPosition(const QWindow *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window || !window->handle()) {
        return std::nullopt;
    }
    const xcb_window_t root = rootWindow(connection);
    // Translating the window's origin into root coordinates gives the top-left of its contents in
    // device pixels, leaving out any frame the window manager adds.
    ReplyPtr<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window->winId()), root, 0, 0), nullptr));
    if (!reply) {
        qCWarning(lcBase) << "the X server did not tell where window" << window->objectName() << "is";
        return std::nullopt;
    }
    // Divided back to device-independent pixels: at ratio 2, a server position of 301 becomes 151,
    // since 150.5 rounds away from zero.
    const double ratio = window->devicePixelRatio();
    return QPoint(int(std::lround(reply->dst_x / ratio)), int(std::lround(reply->dst_y / ratio)));
}

} // namespace windowsystem
