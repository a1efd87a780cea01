/*
 * Drags a window either by handing the move to the window system or by repositioning it from the
 * pointer, and signals moveEnded when the button comes up after a press.
 */
#include "app/SurfaceDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

SurfaceDrag::SurfaceDrag(QWidget *window) : QObject(window), window_(window) {}

void SurfaceDrag::press(QMouseEvent *event)
{
    dragging_ = true;
    QWindow *handle = window_->windowHandle();
    if (handle && handle->startSystemMove()) {
        manualOffset_.reset();
    } else {
        // Kept so that move puts the window's corner at the same distance behind the pointer
        // throughout the drag.
        manualOffset_ = event->globalPosition().toPoint() - window_->pos();
    }
}

void SurfaceDrag::move(QMouseEvent *event)
{
    if (dragging_ && manualOffset_) {
        window_->move(event->globalPosition().toPoint() - *manualOffset_);
    }
}

void SurfaceDrag::release(QMouseEvent *)
{
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    manualOffset_.reset();
    emit moveEnded();
}
