#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

// Fires a running timer now, as if its time had come: the timer does what it does at its timeout (a single shot
// stops first), and the test need not wait out its interval in wall time. False when the timer does not run.
inline bool fireNow(QTimer &timer)
{
    if (!timer.isActive())
        return false;
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
    return true;
}
