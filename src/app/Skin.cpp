/*
 * Draws named groups of an SVG drawing into widgets, rendering each group once per pixel size into
 * a cached pixmap that later paints reuse.
 */
#include "app/Skin.h"

#include <QFile>
#include <QPainter>

Skin::Skin(const QString &resourcePath) : renderer_(std::make_unique<QSvgRenderer>())
{
    // A window whose drawing is not there yet paints its elements plain rather than failing.
    if (QFile::exists(resourcePath)) {
        renderer_->load(resourcePath);
    }
}

void Skin::paint(QPainter &painter, const QString &id, const QRectF &target) const
{
    if (!renderer_->elementExists(id)) {
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Example: a 20 x 10 target on a device with ratio 1.5 gives a 30 x 15 pixmap, cached under
    // the key "id@30x15", so each ratio gets its own entry.
    const QSize pixels = (target.size() * ratio).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    const QString key = id + QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height());
    auto picture = rendered_.constFind(key);
    if (picture == rendered_.constEnd()) {
        QPixmap pixmap(pixels);
        pixmap.fill(Qt::transparent);
        QPainter onto(&pixmap);
        renderer_->render(&onto, id, QRectF(QPointF(0, 0), QSizeF(pixels)));
        onto.end();
        // Set after rendering so that the pixmap draws at the target's logical size rather than
        // its pixel size.
        pixmap.setDevicePixelRatio(ratio);
        picture = rendered_.insert(key, pixmap);
    }
    painter.drawPixmap(target.topLeft(), *picture);
}
