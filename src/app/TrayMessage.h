#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

// The tray icon reports its mouse actions as window mouse messages: 514 for a left button released (a single
// click), 515 for a double click. Any other action, the context click among them, gives 0, which does nothing.
namespace tray
{
constexpr int LeftButtonUp = 514;
constexpr int LeftDoubleClick = 515;
} // namespace tray

int TrayMouseMessage(QSystemTrayIcon::ActivationReason reason);

// Tells the tray icon's single clicks from its double clicks. The tray reports the first click of a double
// click as a click of its own, and acting on it at once would open the Tools menu, which then takes the second
// click. So a click becomes 514 only once the double-click interval has passed without a second one, and a
// double click becomes 515 alone.
//
// Two clicks within the interval count as a double click even where the tray reports none: the tray hosts of
// the status-notifier kind (KDE Plasma, GNOME) send a plain activation for every click.
class TrayClicks : public QObject
{
    Q_OBJECT

public:
    explicit TrayClicks(QObject *parent = nullptr);

    // One activation as the tray icon reports it.
    void activated(QSystemTrayIcon::ActivationReason reason);

    // The double-click interval in milliseconds; by default the desktop's, read at each click.
    void setInterval(int milliseconds) { interval_ = milliseconds; }
    int interval() const;

signals:
    // A mouse message of the icon: tray::LeftButtonUp or tray::LeftDoubleClick.
    void mouseMessage(int message);

private:
    QTimer pending_;
    int interval_ = 0;
    // The second click of a pair was reported as a double click already; the tray's own double-click report
    // that follows it is the same click.
    bool pairReported_ = false;
};
