#include "base/SurfaceDrag.h"

#include "base/WindowSystemPointer.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace
{

// Often enough that the drop follows the release without a felt delay, seldom enough to cost nothing.
constexpr int ButtonWatchInterval = 15;

} // namespace

SurfaceDrag::SurfaceDrag(QWidget *window) : QObject(window), window_(window)
{
    buttonWatch_.setInterval(ButtonWatchInterval);
    connect(&buttonWatch_, &QTimer::timeout, this, &SurfaceDrag::watchButton);
    followFrom(window);
}

void SurfaceDrag::followFrom(QObject *surface)
{
    surface->installEventFilter(this);
}

// Watches without taking: the window and its children still get every event.
bool SurfaceDrag::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        move(static_cast<QMouseEvent *>(event));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        release(static_cast<QMouseEvent *>(event));
    }
    return false;
}

void SurfaceDrag::press(QMouseEvent *event)
{
    if (dragging_) {
        // A press while a drag runs means its release was never seen: that drag is over.
        finish();
    }
    dragging_ = true;
    button_ = event->button();
    QWindow *handle = window_->windowHandle();
    if (handle && handle->startSystemMove()) {
        manualOffset_.reset();
        buttonWatch_.start();
    } else {
        manualOffset_ = event->globalPosition().toPoint() - window_->pos();
    }
}

void SurfaceDrag::move(QMouseEvent *event)
{
    if (dragging_ && manualOffset_) {
        window_->move(event->globalPosition().toPoint() - *manualOffset_);
    }
}

void SurfaceDrag::release(QMouseEvent *event)
{
    if (dragging_ && (event->button() == button_ || event->buttons() == Qt::NoButton)) {
        finish();
    }
}

void SurfaceDrag::watchButton()
{
    if (!windowsystem::buttonDown(button_)) {
        finish();
    }
}

void SurfaceDrag::finish()
{
    buttonWatch_.stop();
    if (!dragging_) {
        return;
    }
    const bool bySystem = !manualOffset_;
    dragging_ = false;
    manualOffset_.reset();
    if (bySystem) {
        // The window manager's last move may not have reached the window's own view of its place yet: take the
        // place the server has, so that whatever follows the drag starts from where the window really is.
        if (const std::optional<QPoint> at = windowsystem::windowPosition(window_->windowHandle())) {
            const QPoint shift = *at - window_->geometry().topLeft();
            if (!shift.isNull()) {
                window_->move(window_->pos() + shift);
            }
        }
    }
    emit moveEnded();
}
