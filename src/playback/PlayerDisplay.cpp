// The Player's now-playing refresh, the volume steps and the seek bar.

#include "app/Program.h"
#include "base/Twips.h"
#include "playback/NowPlaying.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "shade/Shade.h"
#include "tags/Tags.h"

#include <QMouseEvent>

void Player::refreshNowPlaying()
{
    program_.MarqueeText = RotateMarquee(program_.MarqueeText);
    Shade &shade = program_.shade();
    setWindowTitle(program_.MarqueeText);
    shade.setWindowTitle(program_.MarqueeText);
    Text1->setText(program_.MarqueeText);
    Label7->setText(TimeRowText(MSound1.TotalTime()));
    Label4->setText(TimeRowText(MSound1.ElapsedTime()));
    shade.Label3->setText(TimeRowText(MSound1.ElapsedTime()));
    Picture11->setLeftTwips(ThumbLeftForPosition(MSound1.SongPosition()));
    Picture2->update();
    Picture3->update();
}

void Player::StepVolume(bool up, int step)
{
    // Before the first song the display holds no number yet; step from the engine's own volume then.
    bool isNumber = false;
    int right = Text2->text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        right = MSound1.VolumeRight();
    }
    const VolumeTarget target = StepVolumeTarget(up, step, right, MSound1.VolumeLeft(), MSound1.VolumeRight());
    MSound1.SetVolume(target.left, target.right);
    Text3->setText(QString::number(MSound1.VolumeLeft()));
    Text2->setText(QString::number(MSound1.VolumeRight()));
    if (target.stepping) {
        program_.SavedVolume = static_cast<qint16>(Text2->text().toInt());
    }
    Label14->setText(QString::number(Text2->text().toInt() / 5));
    emit nowPlayingChanged();
}

// The pointer's X inside the thumb is taken in fractions of a twip (a pixel's twips squared), so that dividing
// its travel by the screen's twips per pixel gives twips and the thumb stays under the pointer while it is dragged.
static double thumbPointerX(QPoint position)
{
    const double perPixel = twips::perPixel();
    return position.x() * perPixel * perPixel;
}

void Player::thumbPressed(QPoint position)
{
    if (seekDragging_) {
        return;
    }
    seekGrabX_ = thumbPointerX(position);
    seekDragLeft_ = Picture11->leftTwips();
    seekTwipsPerPixel_ = twips::perPixel();
    seekDragging_ = true;
}

void Player::thumbMoved(QPoint position)
{
    if (!seekDragging_) {
        return;
    }
    const double left =
        DragThumbLeft(seekDragLeft_, thumbPointerX(position), seekGrabX_, seekTwipsPerPixel_, MSound1.SongLength());
    seekDragLeft_ = left;
    Picture11->setLeftTwips(left);
}

void Player::thumbReleased()
{
    MSound1.Seek(SeekArgumentForThumb(Picture11->leftTwips()));
    seekDragging_ = false;
}

// The "Tags" caption is a click target: the left button's press and release over it open the tag viewer, and
// neither reaches the window surface, so the click does not start a drag of the window.
bool Player::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label16 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease && Label16->rect().contains(mouse->position().toPoint())) {
            Tags::Open(program_);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
