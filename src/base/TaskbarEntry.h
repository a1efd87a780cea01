#pragma once

class QWidget;

// A top-level window that the taskbar and the pager leave out (Preferences): each time it is shown, before the
// window manager maps it, its _NET_WM_STATE asks for no taskbar and no pager entry. The toolkit keeps states it
// does not manage when it writes its own. A tool window would have no entry either, but the toolkit raises a tool
// window before mapping it, and weston's Xwayland answers any request on an unmapped window by moving it to the
// screen's corner. Outside X this does nothing.
void KeepOffTaskbar(QWidget *window);
