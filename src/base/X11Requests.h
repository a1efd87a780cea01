#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// The program's own requests to the X server, beside Qt's: its connection, replies freed as xcb wants, and atoms.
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

// The atom of that name on the server; XCB_ATOM_NONE when it cannot be had, or when `onlyIfExists` and nobody has
// asked for it yet.
inline xcb_atom_t atom(xcb_connection_t *connection, const char *name, bool onlyIfExists = false)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, onlyIfExists, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace x11
