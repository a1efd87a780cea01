#include "app/TrayMessage.h"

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
