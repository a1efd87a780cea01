#pragma once

class QWidget;

// On weston's Xwayland the window manager makes a new window's surface a desktop window, and the compositor puts it
// where the program created it, only when a picture arrives after that. A window whose one picture went through
// before then stays at the screen's corner: on weston 10 the docked playlist window landed there in about half of
// the starts. So for a second after each show, every 100 ms, the window is asked of the X server where it is and
// drawn again until it is at the place it was shown at. On an X server of its own (no Xwayland window manager)
// nothing is watched; offscreen and on native Wayland neither.
void RedrawUntilPlaced(QWidget *window);
