#include "base/CachedLabel.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

CachedLabel::CachedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

CachedLabel::Look CachedLabel::currentLook() const
{
    return Look{text(),      font(),    palette().color(foregroundRole()), size(), alignment(), isEnabled(),
                devicePixelRatioF()};
}

void CachedLabel::paintEvent(QPaintEvent *)
{
    const Look look = currentLook();
    if (look.size.isEmpty()) {
        return;
    }
    if (picture_.isNull() || look != drawnLook_) {
        // Drawn as a frameless label draws its plain text, into a transparent picture.
        QImage image((QSizeF(look.size) * look.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(look.pixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(look.font);
        const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), look.alignment);
        style()->drawItemText(&painter, contentsRect(), int(alignment | (wordWrap() ? Qt::TextWordWrap : 0)),
                              palette(), look.enabled, look.text, foregroundRole());
        painter.end();
        picture_ = QPixmap::fromImage(image);
        drawnLook_ = look;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
