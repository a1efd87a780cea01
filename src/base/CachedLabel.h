#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>

// A skin text element: a label that keeps its drawn text as a picture. Labels that lie over the level
// display are repainted with it every few milliseconds; laying out and shaping the same text each time
// cost more than the display itself. The picture is drawn again when anything it shows has changed.
// Only plain text without a frame is drawn this way, which is all the skin's labels show.
class CachedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CachedLabel(const QString &text, QWidget *parent = nullptr);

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

    Look drawnLook_;
    QPixmap picture_;
};
