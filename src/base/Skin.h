#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <memory>

// One window's skin drawing: an SVG file with a `background` group and one group per element picture,
// each lying at its element's place in window pixels (twips / 15).
class Skin
{
public:
    explicit Skin(const QString &resourcePath);
    ~Skin();

    // Paints the group `id` into `target` (widget coordinates). Each picture is taken once per size and kept as a
    // pixmap: windows repaint parts of themselves many times a second (the level trace, the scrolling title) and
    // must not draw their way through the SVG each time. Pictures at the sizes of the usual layout were drawn when
    // the program was built; only other sizes (other densities, high-resolution screens) read the SVG itself.
    void paint(QPainter &painter, const QString &id, const QRectF &target) const;

    // Whether the SVG drawing has been read, because a picture was wanted at a size the build did not draw.
    bool drawingRead() const { return drawingRead_; }
    // How many skins of this process have read their drawing.
    static int drawingsRead();

private:
    QPixmap take(const QString &id, const QSize &pixels) const;

    QString resourcePath_;
    QString fileName_;
    // The drawing as the skin drawing module read it (SkinDrawing.h); null until then, or when it cannot be read.
    struct CloseDrawing {
        void operator()(void *drawing) const;
    };
    mutable std::unique_ptr<void, CloseDrawing> drawing_;
    mutable bool drawingRead_ = false;
    // A null pixmap marks a group the drawing does not have.
    mutable QHash<QString, QPixmap> taken_;
};

// The program icon, at every size the build drew it.
QIcon ProgramIcon();

// Makes the skin drawings and pictures reachable as resources; any number of calls.
void UseSkinResources();
