#pragma once

#include <QSystemTrayIcon>

// The tray icon reports its mouse actions as window mouse messages: 514 for a left button released (a single
// click), 515 for a double click. Any other action, the context click among them, gives 0, which does nothing.
namespace tray
{
constexpr int LeftButtonUp = 514;
constexpr int LeftDoubleClick = 515;
} // namespace tray

int TrayMouseMessage(QSystemTrayIcon::ActivationReason reason);
