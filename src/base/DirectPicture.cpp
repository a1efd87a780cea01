/*
 * Writes a widget's RGB32 picture into its top-level X window with one put-image request,
 * bypassing the widget's paint. placeInWindow() checks that the widget can be drawn directly and
 * gives its offset in the window. show() then looks up, once per window, whether the window's
 * visual and pixmap format lay out bytes as RGB32 does, makes a graphics context for it and writes
 * the pixels. After the pictures have stopped for SettleMs, a single-shot timer updates the widget
 * the ordinary way and emits settled(); send() flushes the connection so that a tick's writes go
 * out together.
 */
#include "base/DirectPicture.h"

#include "base/BaseLog.h"
#include "base/X11Requests.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace
{

using x11::ReplyPtr;

// What a window takes: its pixels must be 32 bits of 8-bit red, green and blue in the order of QImage's RGB32
// (any depth of 24 or 32), in this machine's byte order. Looked up once per window.
struct WindowTarget {
    xcb_window_t window = XCB_WINDOW_NONE;
    uint8_t depth = 0;
    xcb_gcontext_t gc = 0;
    bool usable = false;
};

// True only for a true-colour visual with red, green and blue in the high, middle and low bytes,
// as in RGB32; the visual is sought only among those of the window's depth on each screen.
bool standardVisual(const xcb_setup_t *setup, xcb_visualid_t visual, uint8_t depth)
{
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != depth) {
                continue;
            }
            for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t *type = visuals.data;
                if (type->visual_id == visual) {
                    return type->_class == XCB_VISUAL_CLASS_TRUE_COLOR && type->red_mask == 0xff0000 &&
                           type->green_mask == 0x00ff00 && type->blue_mask == 0x0000ff;
                }
            }
        }
    }
    return false;
}

// The server must lay out pixels in this machine's byte order and store the window's depth at 32
// bits a pixel, or the QImage bytes would not read as its pixels; a depth with no listed pixmap
// format fails.
bool thirtyTwoBitPixels(const xcb_setup_t *setup, uint8_t depth)
{
    const bool hostLsbFirst = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst) {
        return false;
    }
    for (xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel == 32;
        }
    }
    return false;
}

WindowTarget describe(xcb_connection_t *connection, xcb_window_t window)
{
    WindowTarget target;
    target.window = window;
    // Both requests are sent before either reply is awaited, so the two cost one round trip.
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, window);
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(connection, window);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    // A failed request leaves the target unusable but records the window, so show() does not ask
    // again for the same window.
    if (!geometry || !attributes) {
        return target;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    target.depth = geometry->depth;
    if (!thirtyTwoBitPixels(setup, target.depth) || !standardVisual(setup, attributes->visual, target.depth)) {
        qCWarning(lcBase) << "the window's pixel format takes no direct pictures; depth" << target.depth;
        return target;
    }
    target.gc = xcb_generate_id(connection);
    xcb_create_gc(connection, target.gc, window, 0, nullptr);
    target.usable = true;
    return target;
}

// The last window written to. The program writes direct pictures into its main window only, so one is kept;
// another window (or the same window made anew) is looked up again.
WindowTarget &lastTarget()
{
    static WindowTarget target;
    return target;
}

} // namespace

void DirectPicture::send()
{
    if (xcb_connection_t *connection = x11::connection()) {
        xcb_flush(connection);
    }
}

DirectPicture::DirectPicture(QWidget *widget) : QObject(widget), widget_(widget)
{
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &DirectPicture::settleIfQuiet);
    clock_.start();
}

void DirectPicture::armSettle(qint64 now, qint64 delayMs)
{
    settle_.start(int(delayMs));
    // The due time is kept beside the timer so that show() can tell how much of the wait is left.
    settleDueMs_ = now + delayMs;
}

void DirectPicture::settleIfQuiet()
{
    const qint64 now = clock_.elapsed();
    const qint64 quietFor = now - lastShownMs_;
    // With SettleMs at 200, a timer that fires 150 ms after the last picture re-arms for the
    // remaining 50 ms.
    if (quietFor < SettleMs) {
        armSettle(now, SettleMs - quietFor);
        return;
    }
    // The ordinary repaint brings the window's own buffer up to what the screen shows.
    widget_->update();
    emit settled();
}

std::optional<QPoint> DirectPicture::placeInWindow() const
{
    if (!x11::connection() || !widget_->isVisible()) {
        return std::nullopt;
    }
    const QWidget *top = widget_->window();
    const QWindow *handle = top->windowHandle();
    // The window's ratio is the widget's: asked of the window it costs a fraction of the widget's round.
    if (!handle || !handle->isExposed() || handle->devicePixelRatio() != 1.0) {
        return std::nullopt;
    }
    // The whole rectangle must lie inside every parent: a clipped element is left to the repaint.
    QPoint place = widget_->pos();
    // Walks upward, adding each parent's position below the top-level window: a 50x20 widget at
    // (10,5) in a panel at (100,40) lies at (110,45).
    for (const QWidget *parent = widget_->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!QRect(QPoint(), parent->size()).contains(QRect(place, widget_->size()))) {
            return std::nullopt;
        }
        if (parent == top) {
            break;
        }
        place += parent->pos();
    }
    return place;
}

bool DirectPicture::show(const QImage &picture, QPoint place)
{
    // Device pixels equal widget pixels here, since placeInWindow allows only ratio 1.
    if (picture.format() != QImage::Format_RGB32 || picture.size() != widget_->size()) {
        return false;
    }
    xcb_connection_t *connection = x11::connection();
    WindowTarget &target = lastTarget();
    const auto window = static_cast<xcb_window_t>(widget_->window()->winId());
    // A new window id is described again, while the same id reuses the earlier result, usable or
    // not.
    if (target.window != window) {
        target = describe(connection, window);
    }
    if (!target.usable) {
        return false;
    }
    // The request is only queued; it reaches the server at the next flush, and the coordinates are
    // narrowed to the 16 bits X requests carry.
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, target.gc, static_cast<uint16_t>(picture.width()),
                  static_cast<uint16_t>(picture.height()), static_cast<int16_t>(place.x()),
                  static_cast<int16_t>(place.y()), 0, target.depth, static_cast<uint32_t>(picture.sizeInBytes()),
                  picture.constBits());
    lastShownMs_ = clock_.elapsed();
    // The timer is re-armed only when it is idle or less than half of SettleMs remains: with
    // pictures every 5 ms it restarts about every 100 ms, not with each of the 20 pictures in
    // between.
    if (!settle_.isActive() || settleDueMs_ - lastShownMs_ < SettleMs / 2) {
        armSettle(lastShownMs_, SettleMs);
    }
    return true;
}
