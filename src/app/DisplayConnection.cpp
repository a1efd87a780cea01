#include "app/DisplayConnection.h"

#include <QByteArray>

void ChooseDisplayConnection()
{
    // Docking and snapping the windows need absolute window positions, which Wayland does not give: in a Wayland
    // session the program runs through Xwayland unless the user chose a platform. A Wayland session without any X
    // server gets Qt's Wayland platform, where the compositor places and moves the windows, rather than no windows.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "wayland" : "xcb");
    }
    // The windows are small, and the level display repaints a few thousand pixels every 15 ms. Sent through
    // shared memory, each repaint waits for an X server round trip before the next one may draw; sent as a
    // plain image request it costs one write. Measured on a playing Player, the round trips doubled the
    // program's CPU time. A user's own setting of the variable is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    // Every window is drawn in software. The OpenGL integration would still be loaded at start, and would have
    // the X server load its GL driver, for nothing.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
}
