/*
 * Shows level readings either as a picture pushed through DirectPicture or, failing that, as the
 * label's text; shown_ holds the latest reading and is written into the label once the picture
 * reports settled.
 */
#include "playback/LevelReadout.h"

#include "base/CachedLabel.h"
#include "base/DirectPicture.h"

LevelReadout::LevelReadout(CachedLabel *label) : QObject(label), label_(label), picture_(new DirectPicture(label))
{
    connect(picture_, &DirectPicture::settled, this, [this] { label_->setText(shown_); });
}

QString LevelReadout::shown() const
{
    // While a picture is ahead, the label's text is stale, so shown_ is what the screen holds.
    return picture_->ahead() ? shown_ : label_->text();
}

void LevelReadout::show(const QString &reading)
{
    const QString before = shown();
    if (before == reading) {
        return;
    }
    shown_ = reading;
    if (before.size() == reading.size()) {
        const std::optional<QPoint> place = picture_->placeInWindow();
        if (place && picture_->show(label_->stillPicture(reading), *place)) {
            return;
        }
    }
    label_->setText(reading);
    if (before.size() != reading.size()) {
        label_->adjustSize();
    }
}
