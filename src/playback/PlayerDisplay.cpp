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
    showTimes();
    // The thumb under a drag stays where the pointer holds it, so that the release seeks to where the user let go.
    if (!seekDragging_) {
        seekThumb->setLeftTwips(ThumbLeftForPosition(engine.SongPosition(), engine.SongLength()));
    }
    // The black panels in front of the time rows are not repainted here: a time text that changes repaints the
    // part of them that lies over it, and one that does not change leaves the screen as it is.
}

// The pointer's X inside the thumb is taken in fractions of a twip (a pixel's twips squared), so that dividing
// its travel by the screen's twips per pixel gives twips and the thumb stays under the pointer while it is dragged.
static double thumbPointerX(QPoint position)
{
    const double perPixel = twips::perPixel();
    return position.x() * perPixel * perPixel;
}

// The time rows of both windows, in the form the song's length asks for.
void Player::showTimes()
{
    const MSound &engine = transport().engine();
    chooseRowForm();
    totalTime->setText(TimeRowText(engine.TotalTime(), rowsShowHours_));
    elapsedTime->setText(TimeRowText(engine.ElapsedTime(), rowsShowHours_));
    program_.shade().Label3->setText(TimeRowText(engine.ElapsedTime(), rowsShowHours_));
}

// A song of an hour or more shows hours on every row; the rows take the size that fits that form, and go back to
// their designed size for a shorter song.
void Player::chooseRowForm()
{
    const bool hours = RowsShowHours(transport().engine().TotalTime());
    if (hours == rowsShowHours_) {
        return;
    }
    rowsShowHours_ = hours;
    fitTimeRows();
    Shade &shade = program_.shade();
    FitTimeRow(shade.Label3, shade.Picture1, shade.Picture2, hours);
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
    transport().seek(SeekArgumentForThumb(seekThumb->leftTwips(), transport().engine().SongLength()));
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
