// What stands in for the Player's missing window frame: dragging its surface, the right-click Tools menu, the
// title images (close, compact window), the Tools picture and the tray icon's mouse messages.

#include "app/Program.h"
#include "app/TrayMessage.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/WindowPlaces.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"

#include <QMouseEvent>
#include <QSystemTrayIcon>

void Player::connectFrame()
{
    // The close image is the program's exit, wired by the program (app/ExitSaving.h).

    // The Tools picture stays hidden for as long as its menu is open.
    connect(toolsKey, &SkinImage::mouseDown, this, [this] { toolsKey->setShown(false); });
    connect(toolsKey, &SkinImage::mouseUp, this, [this] {
        program_.toolsMenu().popup();
        toolsKey->setShown(true);
    });

    connect(compactKey, &SkinImage::clicked, this, &Player::ShadeModeClick);
}

void Player::ShadeModeClick()
{
    // The compact window is drawn for 96 dpi only.
    if (!IsDefaultDensity()) {
        return;
    }
    const QPoint at = pos();
    hide();
    program_.playlistWindow().hide();
    // Placed before it shows, so that it appears where the Player was and nowhere else first.
    Shade &shade = program_.shade();
    windowsystem::placeWindow(shade, at);
    shade.show();
    shade.raise();
    shade.activateWindow();
}

void Player::TrayMessage(int message)
{
    switch (message) {
    case tray::LeftButtonUp:
        program_.toolsMenu().popup();
        break;
    case tray::LeftDoubleClick:
        showNormal();
        raise();
        activateWindow();
        if (trayIcon_) {
            trayIcon_->setIcon(windowIcon());
        }
        break;
    default:
        break;
    }
}

void Player::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        program_.toolsMenu().popup();
        return;
    }
    // The window has no frame: dragging its surface moves it.
    drag_->press(event);
}
