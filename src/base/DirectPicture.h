#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class QImage;
class QWidget;

// Puts a widget's picture on the screen at once, straight into its window on the X server, for the few elements
// that change many times a second (the level display's trace and readout). Going through the widget's repaint
// (a paint event, the window's buffer, the buffer's transfer to the server) costs many times the picture itself.
//
// The window's own buffer is not touched: once the pictures stop for a moment the widget is updated as usual,
// so that the window, when uncovered, shows the last picture again. Until then an uncovered window may show an
// older one for the length of a tick.
//
// Where the picture cannot go straight to the screen (no X server, a window not yet shown or covered by its
// manager, a scaled display, an unusual pixel format, the widget clipped by its parents), show() says so and
// the caller repaints the widget the ordinary way.
class DirectPicture : public QObject
{
    Q_OBJECT

public:
    explicit DirectPicture(QWidget *widget);

    // Where the widget's rectangle lies in its window, when a picture of it can go straight to the screen now
    // as far as the widget can tell (shown, unscaled, wholly inside its parents); nothing otherwise.
    std::optional<QPoint> placeInWindow() const;
    // `picture` covers the widget's whole rectangle, in device pixels, at `place` from placeInWindow(). Whether it
    // goes straight to the screen; it is sent with the next send() (or whatever the program sends to the window
    // system next).
    bool show(const QImage &picture, QPoint place);
    // Sends the pictures shown so far: one write to the window system for all the pictures of a tick.
    static void send();

    // Whether the screen shows a picture the widget's window does not have yet.
    bool ahead() const { return settle_.isActive(); }

    // How long after the last picture the widget is updated the ordinary way.
    static constexpr int SettleMs = 200;

signals:
    // The ordinary update has been asked for: the widget's own state must now paint what the screen shows.
    void settled();

private:
    void settleIfQuiet();

    void armSettle(qint64 now, qint64 delayMs);

    QWidget *widget_;
    // Runs from the first picture of a stretch to SettleMs after its last. The pictures come every few
    // milliseconds: re-arming the timer for each costs more than the pictures' own work, so it is re-armed only
    // once half its time has gone, and when it runs out early it waits for the rest of the quiet time.
    QTimer settle_;
    QElapsedTimer clock_;
    qint64 lastShownMs_ = 0;
    qint64 settleDueMs_ = 0;
};
