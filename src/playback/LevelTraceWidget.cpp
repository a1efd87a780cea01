/*
 * Paints the level trace as 29 line segments over a black ground into one image, and shows that
 * image at once when a tick really moves a segment. setPoints, reached through apply or flatten,
 * writes the Y pairs into segments_ and calls showMoved only on a change. showMoved draws the
 * picture, lays the front element's captured pixels over it and hands it to DirectPicture, falling
 * back to a synchronous repaint when there is no window place or the show fails. The front
 * element's pixels are cached and taken again after the event filter sees it repaint or change.
 * paintEvent draws through the same drawPicture.
 */
#include "playback/LevelTraceWidget.h"

#include "base/DirectPicture.h"
#include "base/Twips.h"

#include <QEvent>
#include <QLine>
#include <QPainter>

LevelTraceWidget::LevelTraceWidget(QWidget *parent) : QWidget(parent), direct_(new DirectPicture(this))
{
    // Every segment starts on the centre line.
    segments_.fill(Segment{TraceCentreY, TraceCentreY});
    // Line2, the leftmost segment, starts out at the flat height.
    segments_[static_cast<std::size_t>(SegmentPosition(2) - 1)] = Segment{TraceFlatY, TraceFlatY};

    // The black ground is drawn with the segments, into the same picture: every tick draws the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool LevelTraceWidget::setPoints(const std::array<int, TracePointCount> &y)
{
    // Segment i joins point i to point i + 1, so the last index, 28, reads y[29]. Example: y[0] =
    // 180 and y[1] = 220 make segment 0 (Line2) run from Y 180 to Y 220.
    bool changed = false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment next{y[i], y[i + 1]};
        // Comparing before writing lets a tick that lands on the same heights skip all drawing.
        if (segments_[i].y1 != next.y1 || segments_[i].y2 != next.y2) {
            segments_[i] = next;
            changed = true;
        }
    }
    // Drawn once, after all 29 segments hold their new values.
    if (changed)
        showMoved();
    return changed;
}

// Drawn at once, inside the tick: a queued repaint would wake the event loop a second time for every tick.
void LevelTraceWidget::showMoved()
{
    const std::optional<QPoint> place = direct_->placeInWindow();
    // Without a place in the window the direct path cannot be used, so the whole widget is
    // repainted through paintEvent.
    if (!place) {
        repaint();
        return;
    }
    drawPicture();
    // front_ is a QPointer, so it reads null once the element is deleted; a hidden element is left
    // out of the picture.
    if (front_ && front_->isVisible()) {
        // Both positions are in their parents' coordinates, so the difference places the element
        // within the trace when the two share a parent, as they do in the level panel.
        frontPixels().drawOver(picture_, front_->pos() - pos());
    }
    // A show that fails falls back to an immediate repaint.
    if (!direct_->show(picture_, *place)) {
        repaint();
    }
}

void LevelTraceWidget::setFrontElement(QWidget *element)
{
    // The old element stops clearing the cache, and frontTaken_ is reset so that the next
    // showMoved captures the new one.
    if (front_) {
        front_->removeEventFilter(this);
    }
    front_ = element;
    frontTaken_ = false;
    if (element) {
        element->installEventFilter(this);
    }
}

// Any paint, move or resize of the front element may change how it looks over the trace.
bool LevelTraceWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only the front element's events are looked at, and none is consumed.
    if (watched == front_) {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
            frontTaken_ = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const FrontPixels &LevelTraceWidget::frontPixels()
{
    if (!frontTaken_ && front_) {
        // A transparent ARGB image keeps the pixels the element does not paint see-through;
        // without DrawWindowBackground the element's own background is not rendered either.
        QImage picture(front_->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        front_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        frontPixels_ = FrontPixels(picture);
        frontTaken_ = true;
    }
    return frontPixels_;
}

void LevelTraceWidget::apply(const TracePoints &points)
{
    // A tick with moved false leaves both the segments and the screen untouched.
    if (points.moved)
        setPoints(points.y);
}

void LevelTraceWidget::flatten()
{
    std::array<int, TracePointCount> flat;
    flat.fill(TraceFlatY);
    setPoints(flat);
}

int LevelTraceWidget::segmentY1(int lineNumber) const
{
    // Element number to index: Line2 is position 1 (index 0), while Line1 is position 9 (index 8).
    return segments_[static_cast<std::size_t>(SegmentPosition(lineNumber) - 1)].y1;
}

int LevelTraceWidget::segmentY2(int lineNumber) const
{
    return segments_[static_cast<std::size_t>(SegmentPosition(lineNumber) - 1)].y2;
}

int LevelTraceWidget::segmentX1(int lineNumber) const
{
    // X comes from the layout in use, not from stored state.
    return SegmentLeft(SegmentPosition(lineNumber), !alternativeLayout_);
}

int LevelTraceWidget::segmentX2(int lineNumber) const
{
    return segmentX1(lineNumber) + TraceSegmentWidth;
}

void LevelTraceWidget::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    // A queued update, since a colour change is rare, unlike a tick.
    update();
}

void LevelTraceWidget::setAlternativeLayout(bool alternative)
{
    if (alternative == alternativeLayout_)
        return;
    alternativeLayout_ = alternative;
    // sizeHint depends on the layout, so the parent's layout has to ask again.
    updateGeometry();
    update();
}

QSize LevelTraceWidget::sizeHint() const
{
    // The level panel Picture4: 1320 x 420 twips, 1060 x 400 in the layout for other densities.
    return alternativeLayout_ ? QSize(twips::toPixels(1060), twips::toPixels(400))
                              : QSize(twips::toPixels(1320), twips::toPixels(420));
}

void LevelTraceWidget::paintEvent(QPaintEvent *)
{
    drawPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void LevelTraceWidget::drawPicture()
{
    // The image is only made anew when the widget's size has changed.
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
    }
    std::array<QLine, TraceSegmentCount> lines;
    // One scale for all 29 segments, so that their shared end points round to the same pixel.
    const double scale = twips::perPixel();
    for (int p = 1; p <= TraceSegmentCount; ++p) {
        const Segment &segment = segments_[static_cast<std::size_t>(p - 1)];
        const int x1 = SegmentLeft(p, !alternativeLayout_);
        lines[static_cast<std::size_t>(p - 1)] =
            QLine(twips::toPixels(x1, scale), twips::toPixels(segment.y1, scale),
                  twips::toPixels(x1 + TraceSegmentWidth, scale), twips::toPixels(segment.y2, scale));
    }
    // The ground and the segments go into picture_ in one call, in color_ as an opaque QRgb.
    DrawTracePicture(picture_, lines, color_.rgb());
}
