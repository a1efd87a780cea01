#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The program's own requests to the X server, beside Qt's: its connection, and replies freed as xcb wants.
namespace x11
{

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The program's connection to the X server; nullptr on any other platform (offscreen, Wayland). Asked for on every
// tick of the level display, so the answer is kept for the application object that gave it.
inline xcb_connection_t *connection()
{
    static const QCoreApplication *askedOf = nullptr;
    static xcb_connection_t *answer = nullptr;
    if (qApp != askedOf) {
        auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        askedOf = qApp;
        answer = x11 ? x11->connection() : nullptr;
    }
    return answer;
}

} // namespace x11
