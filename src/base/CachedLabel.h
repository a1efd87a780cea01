#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPixmap>

// A skin text element: a label that keeps its drawn text as a picture. Labels that lie over the level
// display are repainted with it every few milliseconds; laying out and shaping the same text each time
// cost more than the display itself. The picture is drawn again when anything it shows has changed.
// The pictures of the texts shown lately in the same font, colour and size are all kept, so that a readout
// going back and forth between a few values (the level readout moves with every tick of the level display)
// draws each value once. Only plain text without a frame is drawn this way, which is all the skin's labels show.
class CachedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CachedLabel(const QString &text, QWidget *parent = nullptr);

    // For a label over a part of its window that never changes (the skin's own drawing, and no other element
    // under it): each picture then holds that ground with the text over it, and the label is opaque. A new text
    // is then one copy of a kept picture, where a label that lets its window show through has the window draw
    // its part first and the text blended over it. The ground is taken again when the label or its window moves
    // or changes size.
    void setOverStillGround(bool still);

    // For a label over still ground: the opaque picture it paints for `text` with its present look and size,
    // in device pixels; a null picture when it has no size or no still ground.
    QImage stillPicture(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look {
        QString text;
        QFont font;
        QColor color;
        QSize size;
        Qt::Alignment alignment;
        bool enabled = true;
        qreal pixelRatio = 1;
        bool operator==(const Look &) const = default;
    };

    Look currentLook() const;
    QPixmap draw(const Look &look) const;
    // The picture of the look, drawn once and kept while the rest of the look stays.
    const QPixmap &kept(Look look);
    const QPixmap &ground();

    // Everything of the look but the text, shared by every kept picture.
    Look keptFrame_;
    QHash<QString, QPixmap> kept_;
    bool overStillGround_ = false;
    // The window's drawing under the label, and where it was taken.
    QPixmap ground_;
    QRect groundPlace_;
    QSize groundWindow_;
};
