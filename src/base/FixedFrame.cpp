#include "base/FixedFrame.h"

#include "base/BeforeMap.h"
#include "base/X11Requests.h"

#include <QWidget>

#include <cstdint>

namespace
{

// The Motif frame hints, as window managers read them.
constexpr std::uint32_t HintFunctions = 1u << 0;
constexpr std::uint32_t HintDecorations = 1u << 1;
constexpr std::uint32_t FunctionMove = 1u << 2;
constexpr std::uint32_t FunctionClose = 1u << 5;
constexpr std::uint32_t DecorationBorder = 1u << 1;
constexpr std::uint32_t DecorationTitle = 1u << 3;
constexpr std::uint32_t DecorationMenu = 1u << 4;

void askOf(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window->internalWinId())
        return;
    const xcb_atom_t atom = x11::atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    const std::uint32_t hints[5] = {HintFunctions | HintDecorations, FunctionMove | FunctionClose,
                                    DecorationBorder | DecorationTitle | DecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), atom, atom, 32, 5,
                        hints);
    xcb_flush(connection);
}

} // namespace

// The toolkit writes its own frame hints when it makes the window's native window and when its flags change; the
// window manager reads them when the window is mapped.
void AskFixedFrame(QWidget *window)
{
    AskBeforeEachMap(window, askOf);
}
