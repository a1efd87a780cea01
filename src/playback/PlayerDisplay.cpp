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
    Transport &core = transport();
    const MSound &engine = core.engine();
    core.MarqueeText = RotateMarquee(core.MarqueeText);
    Shade &shade = program_.shade();
    setWindowTitle(core.MarqueeText);
    shade.setWindowTitle(core.MarqueeText);
    titleStrip->setText(core.MarqueeText);
    totalTime->setText(TimeRowText(engine.TotalTime()));
    elapsedTime->setText(TimeRowText(engine.ElapsedTime()));
    shade.Label3->setText(TimeRowText(engine.ElapsedTime()));
    // The thumb under a drag stays where the pointer holds it, so that the release seeks to where the user let go.
    if (!seekDragging_) {
        seekThumb->setLeftTwips(ThumbLeftForPosition(engine.SongPosition()));
    }
    timeCaptionPanel->update();
    timeEndPanel->update();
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
    seekDragLeft_ = seekThumb->leftTwips();
    seekTwipsPerPixel_ = twips::perPixel();
    seekDragging_ = true;
}

void Player::thumbMoved(QPoint position)
{
    if (!seekDragging_) {
        return;
    }
    const double left = DragThumbLeft(seekDragLeft_, thumbPointerX(position), seekGrabX_, seekTwipsPerPixel_,
                                      transport().engine().SongLength());
    seekDragLeft_ = left;
    seekThumb->setLeftTwips(left);
}

void Player::thumbReleased()
{
    transport().seek(SeekArgumentForThumb(seekThumb->leftTwips()));
    seekDragging_ = false;
}

// The "Tags" caption is a click target: the left button's press and release over it open the tag viewer, and
// neither reaches the window surface, so the click does not start a drag of the window.
bool Player::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tagsCaption &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease && tagsCaption->rect().contains(mouse->position().toPoint())) {
            Tags::Open(program_);
        }
        return true;
    }
    return SkinnedWindow::eventFilter(watched, event);
}
