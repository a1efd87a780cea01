#include "base/SkinImage.h"

#include "base/Skin.h"

#include <QMouseEvent>
#include <QPainter>

SkinImage::SkinImage(const Skin &skin, const QString &name, QWidget *parent) : QWidget(parent), skin_(skin)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SkinImage::setShown(bool shown)
{
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown && !takesMouseWhenHidden_);
    update();
}

void SkinImage::setTakesMouseWhenHidden(bool takes)
{
    takesMouseWhenHidden_ = takes;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown_ && !takesMouseWhenHidden_);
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
    const bool wasLeftPress = leftPressed_ && event->button() == Qt::LeftButton;
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
    }
    emit mouseUp(event->button(), event->position().toPoint());
    if (wasLeftPress && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void SkinImage::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}
