#include "playback/LevelTraceWidget.h"

#include "base/DirectPicture.h"
#include "base/Twips.h"

#include <QEvent>
#include <QLine>
#include <QPainter>
#include <QPalette>

LevelTraceWidget::LevelTraceWidget(QWidget *parent) : QWidget(parent), direct_(new DirectPicture(this))
{
    segments_.fill(Segment{TraceCentreY, TraceCentreY});
    // Line2, the leftmost segment, starts out at the flat height.
    segments_[static_cast<std::size_t>(SegmentPosition(2) - 1)] = Segment{TraceFlatY, TraceFlatY};

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // The black ground is painted with the segments, by the same painter: every tick repaints the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

LevelTraceWidget::~LevelTraceWidget() = default;

bool LevelTraceWidget::setPoints(const std::array<int, TracePointCount> &y)
{
    bool changed = false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment next{y[i], y[i + 1]};
        if (segments_[i].y1 != next.y1 || segments_[i].y2 != next.y2) {
            segments_[i] = next;
            changed = true;
        }
    }
    if (changed)
        showMoved();
    return changed;
}

// Drawn at once, inside the tick: a queued repaint would wake the event loop a second time for every tick.
void LevelTraceWidget::showMoved()
{
    const std::optional<QPoint> place = direct_->placeInWindow();
    if (!place) {
        repaint();
        return;
    }
    if (picture_.size() != size()) {
        picturePainter_.reset();
        picture_ = QImage(size(), QImage::Format_RGB32);
        picturePainter_ = std::make_unique<QPainter>(&picture_);
    }
    paintTrace(*picturePainter_);
    if (front_ && front_->isVisible()) {
        picturePainter_->drawImage(front_->pos() - pos(), frontPicture());
    }
    if (!direct_->show(picture_, *place)) {
        repaint();
    }
}

void LevelTraceWidget::setFrontElement(QWidget *element)
{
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

const QImage &LevelTraceWidget::frontPicture()
{
    if (!frontTaken_ && front_) {
        frontPicture_ = QImage(front_->size(), QImage::Format_ARGB32_Premultiplied);
        frontPicture_.fill(Qt::transparent);
        front_->render(&frontPicture_, QPoint(), QRegion(), QWidget::DrawChildren);
        frontTaken_ = true;
    }
    return frontPicture_;
}

void LevelTraceWidget::apply(const TracePoints &points)
{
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
    return segments_[static_cast<std::size_t>(SegmentPosition(lineNumber) - 1)].y1;
}

int LevelTraceWidget::segmentY2(int lineNumber) const
{
    return segments_[static_cast<std::size_t>(SegmentPosition(lineNumber) - 1)].y2;
}

int LevelTraceWidget::segmentX1(int lineNumber) const
{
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
    update();
}

void LevelTraceWidget::setAlternativeLayout(bool alternative)
{
    if (alternative == alternativeLayout_)
        return;
    alternativeLayout_ = alternative;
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
    QPainter painter(this);
    paintTrace(painter);
}

void LevelTraceWidget::paintTrace(QPainter &painter) const
{
    std::array<QLine, TraceSegmentCount> lines;
    const double scale = twips::perPixel();
    for (int p = 1; p <= TraceSegmentCount; ++p) {
        const Segment &segment = segments_[static_cast<std::size_t>(p - 1)];
        const int x1 = SegmentLeft(p, !alternativeLayout_);
        lines[static_cast<std::size_t>(p - 1)] =
            QLine(twips::toPixels(x1, scale), twips::toPixels(segment.y1, scale),
                  twips::toPixels(x1 + TraceSegmentWidth, scale), twips::toPixels(segment.y2, scale));
    }
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(QPen(color_, 1));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}
