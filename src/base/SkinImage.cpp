/*
 * A widget for one skin element that paints the picture named by its object name and turns the
 * mouse into mouseDown, mouseUp, mouseMove and clicked signals. Its shown state decides both
 * whether it paints and whether the mouse passes through it. setShown and setTakesMouseWhenHidden
 * both go through setLetsMouseThrough, which alone changes the transparency attribute and tells
 * assistive tools. press() plays a left click through the same signals from the event loop, and
 * stops early if a handler destroys the image.
 */
#include "base/SkinImage.h"

#include "base/BaseLog.h"
#include "base/Skin.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

SkinImage::SkinImage(const Skin &skin, const QString &name, QWidget *parent) : QWidget(parent), skin_(skin)
{
    setObjectName(name);
    // With no filled background, a hidden image and the clear parts of a picture show the window's
    // background beneath.
    setAttribute(Qt::WA_TranslucentBackground);
}

void SkinImage::setShown(bool shown)
{
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    // Hiding lets the mouse through unless the image was told to keep taking it, and showing
    // always takes it again.
    setLetsMouseThrough(!shown && !takesMouseWhenHidden_);
    update();
}

void SkinImage::setTakesMouseWhenHidden(bool takes)
{
    takesMouseWhenHidden_ = takes;
    // Worked out again at once, so the setting also takes effect on an image that is already
    // hidden.
    setLetsMouseThrough(!shown_ && !takesMouseWhenHidden_);
}

void SkinImage::setLetsMouseThrough(bool through)
{
    // Returning when nothing changes keeps assistive tools from hearing show or hide events that
    // changed nothing.
    if (testAttribute(Qt::WA_TransparentForMouseEvents) == through) {
        return;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, through);
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent shownOrHidden(this, through ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shownOrHidden);
    // The parent lists only the images a user reaches (SkinAccessibility.h): its children have changed.
    if (QWidget *parent = parentWidget()) {
        QAccessibleEvent children(parent, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&children);
    }
}

void SkinImage::press()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked when the queued call runs, not when press() was called, since the image may
            // have been hidden or disabled in between.
            if (!isEnabled() || testAttribute(Qt::WA_TransparentForMouseEvents)) {
                qCWarning(lcBase) << "a press of" << objectName() << "is not taken: the image is"
                                  << (isEnabled() ? "not shown" : "disabled");
                return;
            }
            // A handler may close the window, and the image with it, as the image's own mouse events may.
            const QPointer<SkinImage> self(this);
            const QPoint middle = rect().center();
            emit mouseDown(Qt::LeftButton, middle);
            // The QPointer turns null once a handler has destroyed the image, and then every
            // signal left is skipped.
            if (self) {
                emit mouseUp(Qt::LeftButton, middle);
            }
            if (self) {
                emit clicked();
            }
            if (self) {
                emit assistivePress();
            }
        },
        Qt::QueuedConnection);
}

void SkinImage::setFaceColor(const QColor &color)
{
    face_ = color;
    update();
}

void SkinImage::paintEvent(QPaintEvent *)
{
    if (!shown_) {
        return;
    }
    QPainter painter(this);
    if (face_.isValid()) {
        painter.fillRect(rect(), face_);
    }
    skin_.paint(painter, objectName(), rect());
    if (!isEnabled()) {
        // A translucent black wash over the picture marks a disabled element.
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
    }
}

void SkinImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
    emit mouseDown(event->button(), event->position().toPoint());
}

void SkinImage::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release that ends a left press begun on this image can click. Every left release
    // clears the flag, so a later release with no press before it cannot click.
    const bool wasLeftPress = leftPressed_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
    }
    emit mouseUp(event->button(), event->position().toPoint());
    // A release outside the image still gives mouseUp but no click, as ordinary buttons do.
    if (wasLeftPress && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void SkinImage::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}
