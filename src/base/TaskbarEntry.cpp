#include "base/TaskbarEntry.h"

#include "base/X11Requests.h"

#include <QEvent>
#include <QWidget>

#include <array>
#include <cstring>

namespace
{

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const x11::ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void askOf(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window->internalWinId())
        return;
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            atomNamed(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skip[0] == XCB_ATOM_NONE || skip[1] == XCB_ATOM_NONE)
        return;
    // Written whole: a hidden window's state is the program's to set, and the toolkit adds its own to it on mapping.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), state, XCB_ATOM_ATOM,
                        32, skip.size(), skip.data());
    xcb_flush(connection);
}

// The show event comes after the native window is made and before it is mapped.
class TaskbarFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            askOf(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void KeepOffTaskbar(QWidget *window)
{
    window->installEventFilter(new TaskbarFilter(window));
}
