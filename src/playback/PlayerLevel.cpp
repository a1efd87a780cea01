// The Player's level display: the two tick handlers, the mode switch, the speed buttons and the start-up.

#include "app/Program.h"
#include "base/DirectPicture.h"
#include "base/SkinImage.h"
#include "playback/LevelReadout.h"
#include "playback/LevelSpeed.h"
#include "playback/LevelTrace.h"
#include "playback/LevelTraceWidget.h"
#include "playback/Player.h"

void Player::FlattenTrace()
{
    levelTrace->flatten();
    DirectPicture::send();
    wakeLevelDisplay();
}

// The readout (0 to 100) may change with every tick while music plays.
void Player::showReading()
{
    // The engine's readings are whole numbers, which read the same as integers, only quicker.
    const float level = program_.OutputLevel;
    readout_->show(level == static_cast<float>(static_cast<int>(level)) ? QString::number(static_cast<int>(level))
                                                                        : QString::number(level));
}

void Player::randomTick()
{
    program_.OutputLevel = static_cast<float>(transport().engine().GetLevel());
    showReading();
    const TracePoints points = RandomTraceTick(program_.Trace, program_.OutputLevel, program_.random());
    restWhenSteady(points.moved && levelTrace->setPoints(points.y));
    DirectPicture::send();
}

void Player::envelopeTick()
{
    program_.OutputLevel = static_cast<float>(transport().engine().GetLevel());
    showReading();
    const TracePoints points = EnvelopeTraceTick(program_.Trace, program_.OutputLevel);
    restWhenSteady(points.moved && levelTrace->setPoints(points.y));
    DirectPicture::send();
}

// While no song plays the engine reads 0, and once a tick has drawn that, every further tick draws the same picture
// again: the display's timers rest until something may draw another one (a song plays or goes on after a pause,
// the mode or the speed changes, the trace is laid flat).
void Player::restWhenSteady(bool traceChanged)
{
    if (traceChanged || program_.OutputLevel != 0 || transport().playing()) {
        return;
    }
    HiTime1.SetResting(true);
    HiTime2.SetResting(true);
}

void Player::wakeLevelDisplay()
{
    HiTime1.SetResting(false);
    HiTime2.SetResting(false);
}

void Player::selectRandomMode(bool random)
{
    randomModeKey->setShown(!random);
    envelopeModeKey->setShown(random);
    HiTime1.SetEnabled(random);
    HiTime2.SetEnabled(!random);
    wakeLevelDisplay();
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
    wakeLevelDisplay();
    if (result.flatten) {
        FlattenTrace();
    }
    if (!result.shownInterval.isEmpty()) {
        txtOllis->setText(result.shownInterval);
        intervalLabel->setText(result.shownInterval);
        intervalLabel->adjustSize();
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
    randomModeKey->setShown(!startup.randomMode);
    envelopeModeKey->setShown(startup.randomMode);
    HiTime1.SetEnabled(startup.timers.enabled1);
    HiTime2.SetEnabled(startup.timers.enabled2);
    wakeLevelDisplay();
}

void Player::ApplyStoredOllCust()
{
    const QString ollCust = program_.settings().read(stored::OllCust);
    // The interval goes to the timer of the mode in force: random mode while Image2 is shown.
    const QString mode = envelopeModeKey->isShown() ? QStringLiteral("True") : QStringLiteral("False");
    const LevelTimers now{HiTime1.Interval(), HiTime1.Enabled(), HiTime2.Interval(), HiTime2.Enabled()};
    const LevelStartup startup = LevelDisplayStartup(mode, ollCust, now);
    HiTime1.SetInterval(startup.timers.interval1);
    HiTime2.SetInterval(startup.timers.interval2);
    HiTime1.SetEnabled(startup.timers.enabled1);
    HiTime2.SetEnabled(startup.timers.enabled2);
    wakeLevelDisplay();
    txtOllis->setText(startup.txtOllis);
    intervalLabel->setText(startup.lbltme);
    intervalLabel->adjustSize();
    if (startup.flatten) {
        FlattenTrace();
    }
}
