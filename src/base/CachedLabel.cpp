/*
 * Paints a label from pictures kept per text. paintEvent and stillPicture build the current look,
 * and kept() compares everything but the text with the look the stored pictures share, empties the
 * store when it differs, then returns or draws the picture for the text. Over still ground,
 * ground() renders the parent's background under the label first and keeps it until the label's
 * place, the parent's size or the pixel ratio changes.
 */
#include "base/CachedLabel.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

#include <utility>

CachedLabel::CachedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void CachedLabel::setOverStillGround(bool still)
{
    overStillGround_ = still;
    // A label over still ground paints every pixel itself, so the parent need not be drawn under
    // it; a translucent one lets the parent show through.
    setAttribute(Qt::WA_TranslucentBackground, !still);
    setAttribute(Qt::WA_OpaquePaintEvent, still);
    // Pictures drawn in the other mode hold or lack the ground, so both stores go.
    kept_.clear();
    ground_ = QPixmap();
    update();
}

// The parent's own drawing (not its other elements) under the label, as the parent paints it.
const QPixmap &CachedLabel::ground()
{
    QWidget *window = parentWidget();
    const QSize windowSize = window ? window->size() : QSize();
    if (!ground_.isNull() && groundPlace_ == geometry() && groundWindow_ == windowSize &&
        ground_.devicePixelRatio() == devicePixelRatioF()) {
        return ground_;
    }
    // The ground is in device pixels: a 100x20 label at ratio 1.5 takes a 150x30 picture.
    ground_ = QPixmap((QSizeF(size()) * devicePixelRatioF()).toSize());
    ground_.setDevicePixelRatio(devicePixelRatioF());
    ground_.fill(Qt::black);
    if (window) {
        window->render(&ground_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    groundPlace_ = geometry();
    groundWindow_ = windowSize;
    // The kept pictures were drawn over the old ground.
    kept_.clear();
    return ground_;
}

CachedLabel::Look CachedLabel::currentLook() const
{
    return Look{
        text(), font(), palette().color(foregroundRole()), size(), alignment(), isEnabled(), devicePixelRatioF()};
}

namespace
{
// More different texts than this in one look, and the oldest pictures go: a readout of 0 to 100 fits.
constexpr qsizetype KeptTexts = 128;
} // namespace

// Drawn as a frameless label draws its plain text, into a transparent picture or over the ground.
QPixmap CachedLabel::draw(const Look &look) const
{
    const bool opaque = overStillGround_ && !ground_.isNull();
    QImage image((QSizeF(look.size) * look.pixelRatio).toSize(),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (opaque) {
        painter.drawPixmap(0, 0, ground_);
    }
    painter.setFont(look.font);
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), look.alignment);
    style()->drawItemText(&painter, contentsRect(), int(alignment | (wordWrap() ? Qt::TextWordWrap : 0)), palette(),
                          look.enabled, look.text, foregroundRole());
    painter.end();
    return QPixmap::fromImage(image);
}

const QPixmap &CachedLabel::kept(Look look)
{
    if (overStillGround_) {
        ground();
    }
    // The text is taken out so that the comparison with keptFrame_ covers everything else; the
    // text becomes the hash key.
    const QString text = std::exchange(look.text, QString());
    if (look != keptFrame_) {
        kept_.clear();
        keptFrame_ = look;
    }
    auto picture = kept_.constFind(text);
    if (picture == kept_.constEnd()) {
        // The store is emptied whole rather than trimmed: with KeptTexts at 128, the 129th new
        // text starts a fresh store.
        if (kept_.size() >= KeptTexts) {
            kept_.clear();
        }
        look.text = text;
        picture = kept_.insert(text, draw(look));
    }
    return *picture;
}

QImage CachedLabel::stillPicture(const QString &text)
{
    Look look = currentLook();
    if (!overStillGround_ || look.size.isEmpty()) {
        return {};
    }
    look.text = text;
    return kept(look).toImage();
}

void CachedLabel::paintEvent(QPaintEvent *)
{
    const Look look = currentLook();
    // A label with no size draws nothing and keeps nothing.
    if (look.size.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, kept(look));
}
