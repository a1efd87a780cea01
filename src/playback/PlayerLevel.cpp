// The Player's level display: the two tick handlers, the mode switch, the speed buttons and the start-up.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/LevelSpeed.h"
#include "playback/LevelTrace.h"
#include "playback/LevelTraceWidget.h"
#include "playback/Player.h"

void Player::FlattenTrace()
{
    Lines->flatten();
}

// The readout (0 to 100) may change with every tick while music plays. Laying the label out again is the
// dearest part of showing it, and its size only follows the number of digits, which share one width.
void Player::showReading()
{
    const QString reading = QString::number(program_.OutputLevel);
    if (Label19->text() != reading) {
        const bool resize = Label19->text().size() != reading.size();
        Label19->setText(reading);
        if (resize) {
            Label19->adjustSize();
        }
    }
}

void Player::randomTick()
{
    program_.OutputLevel = static_cast<float>(MSound1.GetLevel());
    showReading();
    const TracePoints points = RandomTraceTick(program_.Trace, program_.OutputLevel, program_.random());
    if (points.moved) {
        Lines->setPoints(points.y);
    }
}

void Player::envelopeTick()
{
    program_.OutputLevel = static_cast<float>(MSound1.GetLevel());
    showReading();
    const TracePoints points = EnvelopeTraceTick(program_.Trace, program_.OutputLevel);
    if (points.moved) {
        Lines->setPoints(points.y);
    }
}

void Player::selectRandomMode(bool random)
{
    Image1->setShown(!random);
    Image2->setShown(random);
    HiTime1.SetEnabled(random);
    HiTime2.SetEnabled(!random);
    const QString text = random ? QStringLiteral("True") : QStringLiteral("False");
    txtDisplay->setText(text);
    program_.settings().write(stored::Display, text);
}

void Player::changeSpeed(bool up)
{
    const LevelTimers now{HiTime1.Interval(), HiTime1.Enabled(), HiTime2.Interval(), HiTime2.Enabled()};
    const SpeedResult result = up ? TimerUp(now) : TimerDown(now);
    HiTime1.SetInterval(result.timers.interval1);
    HiTime2.SetInterval(result.timers.interval2);
    if (result.flatten) {
        FlattenTrace();
    }
    if (!result.shownInterval.isEmpty()) {
        txtOllis->setText(result.shownInterval);
        lbltme->setText(result.shownInterval);
        lbltme->adjustSize();
    }
    // The stored value is the number the hidden field holds; a blank field stores 0.
    program_.settings().write(stored::OllCust, txtOllis->text().trimmed().toInt());
}

void Player::StartLevelDisplay()
{
    ApplyStoredDisplay();
    ApplyStoredOllCust();
}

void Player::ApplyStoredDisplay()
{
    const QString display = program_.settings().read(stored::Display);
    // The interval text plays no part in choosing the mode.
    const LevelTimers now{HiTime1.Interval(), HiTime1.Enabled(), HiTime2.Interval(), HiTime2.Enabled()};
    const LevelStartup startup = LevelDisplayStartup(display, stored::NotStored, now);
    txtDisplay->setText(display);
    Image1->setShown(!startup.randomMode);
    Image2->setShown(startup.randomMode);
    HiTime1.SetEnabled(startup.timers.enabled1);
    HiTime2.SetEnabled(startup.timers.enabled2);
}

void Player::ApplyStoredOllCust()
{
    const QString ollCust = program_.settings().read(stored::OllCust);
    // The interval goes to the timer of the mode in force: random mode while Image2 is shown.
    const QString mode = Image2->isShown() ? QStringLiteral("True") : QStringLiteral("False");
    const LevelTimers now{HiTime1.Interval(), HiTime1.Enabled(), HiTime2.Interval(), HiTime2.Enabled()};
    const LevelStartup startup = LevelDisplayStartup(mode, ollCust, now);
    HiTime1.SetInterval(startup.timers.interval1);
    HiTime2.SetInterval(startup.timers.interval2);
    HiTime1.SetEnabled(startup.timers.enabled1);
    HiTime2.SetEnabled(startup.timers.enabled2);
    txtOllis->setText(startup.txtOllis);
    lbltme->setText(startup.lbltme);
    lbltme->adjustSize();
    if (startup.flatten) {
        FlattenTrace();
    }
}
