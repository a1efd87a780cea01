/*
 * Detects an Xwayland server once per application object. There, it gives each window a watcher
 * that starts polling the server for the window's place on every show and asks for a repaint after
 * each poll. Polling stops when the window stands where it was shown, after ten ticks, when the
 * server cannot say, or when the window is hidden. The watcher is a child of the window, so it
 * lives as long as the window does.
 */
#include "base/XwaylandPlacement.h"

#include "base/WindowSystemPointer.h"
#include "base/X11Requests.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{

constexpr int CheckIntervalMs = 100;
constexpr int Checks = 10;

// Whether the X server is a compositor's Xwayland: its window manager holds new windows' drawing back through
// this property, which exists on no other server unless someone asked for it.
bool onXwayland()
{
    // Kept per application object, so a new application object asks the server again.
    static const QCoreApplication *askedFor = nullptr;
    static bool answer = false;
    if (askedFor == QCoreApplication::instance())
        return answer;
    askedFor = QCoreApplication::instance();
    answer = false;
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return answer;
    // `onlyIfExists` keeps the check from creating the atom on the server itself.
    answer = x11::atom(connection, "_XWAYLAND_ALLOW_COMMITS", true) != XCB_ATOM_NONE;
    return answer;
}

class PlacementWatch : public QObject
{
public:
    explicit PlacementWatch(QWidget *window) : QObject(window), window_(window)
    {
        timer_.setInterval(CheckIntervalMs);
        connect(&timer_, &QTimer::timeout, this, &PlacementWatch::check);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            shownAt_ = window_->pos();
            checksLeft_ = Checks;
            timer_.start();
        } else if (event->type() == QEvent::Hide) {
            timer_.stop();
        }
        return false;
    }

private:
    void check()
    {
        const std::optional<QPoint> at = windowsystem::windowPosition(window_->windowHandle());
        // `checksLeft_` reaches 0 on the tenth tick, so the window is repainted at most nine
        // times, about a second in all.
        if (!at || *at == shownAt_ || --checksLeft_ <= 0) {
            timer_.stop();
            return;
        }
        window_->update();
    }

    QWidget *window_;
    QTimer timer_;
    QPoint shownAt_;
    int checksLeft_ = 0;
};

} // namespace

void RedrawUntilPlaced(QWidget *window)
{
    if (onXwayland())
        new PlacementWatch(window);
}
