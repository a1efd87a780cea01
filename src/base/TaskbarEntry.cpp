#include "base/TaskbarEntry.h"

#include "base/BeforeMap.h"
#include "base/X11Requests.h"

#include <QWidget>

#include <array>

namespace
{

void askOf(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window->internalWinId())
        return;
    const xcb_atom_t state = x11::atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {x11::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            x11::atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skip[0] == XCB_ATOM_NONE || skip[1] == XCB_ATOM_NONE)
        return;
    // Written whole: a hidden window's state is the program's to set, and the toolkit adds its own to it on mapping.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), state, XCB_ATOM_ATOM,
                        32, skip.size(), skip.data());
    xcb_flush(connection);
}

} // namespace

void KeepOffTaskbar(QWidget *window)
{
    AskBeforeEachMap(window, askOf);
}
