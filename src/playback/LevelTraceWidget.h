#pragma once

#include "playback/LevelTrace.h"
#include "playback/TracePicture.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>

class DirectPicture;

// The trace of the level display's black panel: the line elements Line1 ... Line29 as one painted widget. Each
// segment has a fixed X span and its own Y1 and Y2 in twips (Y down from the panel's top, 15 twips to a pixel).
// The trace ticks every few milliseconds while music plays, so the widget draws only when a segment really moved
// or its look changed, and a moved trace goes to the screen as one picture of its own rectangle, straight to the
// window system where it can (see DirectPicture), with the element in front of it drawn over it.
class LevelTraceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LevelTraceWidget(QWidget *parent = nullptr);

    // Writes each point to both segments that meet there (point 0 only to Line2's Y1, point 29 only to Line29's Y2).
    // Returns whether a segment moved.
    bool setPoints(const std::array<int, TracePointCount> &y);
    // Draws a tick's result; a tick that left the trace alone changes nothing.
    void apply(const TracePoints &points);
    // Lays every segment flat at Y 195.
    void flatten();

    // By the line element's number, 1 ... 29.
    int segmentY1(int lineNumber) const;
    int segmentY2(int lineNumber) const;
    int segmentX1(int lineNumber) const;
    int segmentX2(int lineNumber) const;

    QColor color() const { return color_; }
    void setColor(const QColor &color);

    // The segment places drawn for 12 twips a pixel, used off 96 dpi.
    bool alternativeLayout() const { return alternativeLayout_; }
    void setAlternativeLayout(bool alternative);

    QSize sizeHint() const override;

    // The element that lies in front of the trace (the interval label): the trace's own picture carries it.
    void setFrontElement(QWidget *element);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The trace's picture of the widget's size, drawn anew.
    void drawPicture();
    void showMoved();
    const FrontPixels &frontPixels();

    struct Segment {
        int y1;
        int y2;
    };

    // Indexed by position from the left (segment p at p - 1), the order in which the points join them.
    std::array<Segment, TraceSegmentCount> segments_;
    QColor color_ = Qt::white;
    bool alternativeLayout_ = false;

    DirectPicture *direct_;
    QImage picture_;
    QPointer<QWidget> front_;
    // The front element as it paints itself over the trace, taken again after it has painted anew.
    FrontPixels frontPixels_;
    bool frontTaken_ = false;
};
