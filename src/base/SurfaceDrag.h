#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class QMouseEvent;
class QWidget;

// Moves a borderless window by its surface: the window system's own move where it takes one, and a move
// that follows the pointer where it refuses. The window hands over the press that starts a drag (it alone knows
// which presses are drags); the drag follows the pointer's moves and the release on the window by itself.
//
// A move that the window manager carries holds the pointer until the button comes up, so the window never
// sees that release: the drag then watches the button at the X server and ends when it is up. Either way
// moveEnded comes once per drag, after the window has reached its last place.
class SurfaceDrag : public QObject
{
    Q_OBJECT

public:
    explicit SurfaceDrag(QWidget *window);

    // Starts a drag at this press.
    void press(QMouseEvent *event);
    // Also follows the moves and the release that reach `surface`, a child on which a drag may begin.
    void followFrom(QObject *surface);
    // Follows the pointer during a drag that the program moves itself.
    void move(QMouseEvent *event);
    // The button came up over the window.
    void release(QMouseEvent *event);

    bool dragging() const { return dragging_; }
    // Whether the running drag is carried by the window manager (false: the program moves the window).
    bool movedBySystem() const { return dragging_ && !manualOffset_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A drag of the window has ended, however it was moved.
    void moveEnded();

private:
    void watchButton();
    void finish();

    QWidget *window_;
    bool dragging_ = false;
    Qt::MouseButton button_ = Qt::NoButton;
    // A drag that the window system would not take over: the pointer's offset from the window's corner.
    std::optional<QPoint> manualOffset_;
    // While the window manager moves the window: looks at the button until it is released.
    QTimer buttonWatch_;
};
