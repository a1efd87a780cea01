// What stands in for the Player's missing window frame beyond what every skinned window has (SkinnedWindow): the
// title images (close, compact window), the Tools picture and the tray icon's mouse messages.

#include "app/Program.h"
#include "app/TrayMessage.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/WindowPlaces.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"

#include <QSystemTrayIcon>

void Player::connectFrame()
{
    OfferToolsMenu(*this, program_);

    // The close image is the program's exit, wired by the program (app/ExitSaving.h).

    // The Tools picture stays hidden for as long as its menu is open.
    connect(toolsKey, &SkinImage::mouseDown, this, [this] { toolsKey->setShown(false); });
    connect(toolsKey, &SkinImage::mouseUp, this, [this] {
        openToolsMenu();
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
        openToolsMenu();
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
