// The Player's tray icon: added by the load sequence, taken away by the exits and by the window system's close.

#include "app/Program.h"
#include "playback/Player.h"
#include "playback/Transport.h"

#include <QCloseEvent>
#include <QSystemTrayIcon>

void Player::AddTrayIcon()
{
    if (trayIcon_ || !program_.systemTrayAvailable()) {
        return;
    }
    trayIcon_ = std::make_unique<QSystemTrayIcon>(windowIcon());
    trayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    trayIcon_->setToolTip(QStringLiteral("Velloro!"));
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, &trayClicks_, &TrayClicks::activated);
    // A user who hears nothing learns why without a terminal: once each time the sound server goes away.
    QSystemTrayIcon *icon = trayIcon_.get();
    connect(&transport(), &Transport::soundLost, icon, [icon] {
        icon->showMessage(
            QStringLiteral("Velloro"),
            QStringLiteral("No sound server can be reached. The song waits and goes on when one answers."),
            QSystemTrayIcon::Warning);
    });
    trayIcon_->show();
}

// The exits may come from the icon's own menu, so the icon is taken away at once but deleted only once its
// signal has returned.
void Player::RemoveTrayIcon()
{
    if (!trayIcon_) {
        return;
    }
    trayIcon_->hide();
    trayIcon_.release()->deleteLater();
}

// Closed by the window system: the icon goes, nothing is saved, and the other windows stay.
void Player::closeEvent(QCloseEvent *event)
{
    RemoveTrayIcon();
    event->accept();
}
