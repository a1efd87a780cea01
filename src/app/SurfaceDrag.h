#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QMouseEvent;
class QWidget;

// Moves a borderless window by its surface: the window system's own move where it takes one, and a move
// that follows the pointer where it refuses. The window hands over its press, move and release events.
class SurfaceDrag : public QObject
{
    Q_OBJECT

public:
    explicit SurfaceDrag(QWidget *window);

    // Starts a drag at this press.
    void press(QMouseEvent *event);
    // Follows the pointer during a drag that the program moves itself.
    void move(QMouseEvent *event);
    // The button came up over the window.
    void release(QMouseEvent *event);

    bool dragging() const { return dragging_; }

signals:
    // A drag of the window has ended, however it was moved.
    void moveEnded();

private:
    QWidget *window_;
    bool dragging_ = false;
    // A drag that the window system would not take over: the pointer's offset from the window's corner.
    std::optional<QPoint> manualOffset_;
};
