#include "components/HiTime.h"

HiTime::HiTime(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &HiTime::Tick);
}

void HiTime::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    apply();
}

void HiTime::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    apply();
}

void HiTime::SetResting(bool resting)
{
    if (resting == resting_)
        return;
    resting_ = resting;
    apply();
}

// A running QTimer with interval 0 would fire on every pass of the event loop; here 0 means "no ticks".
void HiTime::apply()
{
    if (enabled_ && interval_ > 0 && !resting_) {
        timer_.start(interval_);
    } else {
        timer_.stop();
    }
}
