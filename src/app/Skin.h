#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#include <memory>

// One window's skin drawing: an SVG file with a `background` group and one group per element picture,
// each lying at its element's place in window pixels (twips / 15).
class Skin
{
public:
    explicit Skin(const QString &resourcePath);

    bool isValid() const { return renderer_->isValid(); }
    bool hasElement(const QString &id) const { return renderer_->elementExists(id); }
    QSvgRenderer *renderer() const { return renderer_.get(); }

    // Paints the group `id` into `target` (widget coordinates). Each picture is rendered from the drawing once
    // per size and kept as a pixmap: windows repaint parts of themselves many times a second (the level trace,
    // the scrolling title) and must not parse their way through the SVG each time.
    void paint(QPainter &painter, const QString &id, const QRectF &target) const;

private:
    std::unique_ptr<QSvgRenderer> renderer_;
    mutable QHash<QString, QPixmap> rendered_;
};
