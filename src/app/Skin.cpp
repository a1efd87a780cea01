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
    if (renderer_->elementExists(id)) {
        renderer_->render(&painter, id, target);
    }
}
