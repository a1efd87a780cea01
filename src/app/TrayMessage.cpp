/*
 * Turns tray icon activations into window mouse messages, and uses a single-shot timer to hold
 * back a single click until the double-click interval passes.
 */
#include "app/TrayMessage.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <utility>

int TrayMouseMessage(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return tray::LeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return tray::LeftDoubleClick;
    default:
        return 0;
    }
}

TrayClicks::TrayClicks(QObject *parent) : QObject(parent)
{
    pending_.setSingleShot(true);
    pending_.setTimerType(Qt::PreciseTimer);
    connect(&pending_, &QTimer::timeout, this, [this] { emit mouseMessage(tray::LeftButtonUp); });
}

int TrayClicks::interval() const
{
    // A setting of zero or below falls back to the desktop's interval.
    return interval_ > 0 ? interval_ : QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void TrayClicks::activated(QSystemTrayIcon::ActivationReason reason)
{
    switch (TrayMouseMessage(reason)) {
    case tray::LeftButtonUp:
        if (pending_.isActive()) {
            pending_.stop();
            // A second plain click within the interval is the double click; the flag swallows the
            // DoubleClick report the tray may send right after it.
            pairReported_ = true;
            emit mouseMessage(tray::LeftDoubleClick);
        } else {
            pairReported_ = false;
            pending_.start(interval());
        }
        break;
    case tray::LeftDoubleClick:
        pending_.stop();
        // Reports the double click only if the click pair has not already done so, and clears the
        // flag for the next pair.
        if (!std::exchange(pairReported_, false)) {
            emit mouseMessage(tray::LeftDoubleClick);
        }
        break;
    default:
        break;
    }
}
