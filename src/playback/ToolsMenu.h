#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class Program;
class QAction;
class QMenu;
class SkinnedWindow;

// The Tools menu ("Options"): the commands that have no button of their own. It opens as a popup from the Player's
// Tools picture, a right click on most window surfaces and a click on the tray icon; it is built once, the first
// time something asks for it.
class ToolsMenu : public QObject
{
    Q_OBJECT

public:
    explicit ToolsMenu(Program &program);
    ~ToolsMenu() override;

    // Opens the menu at the mouse and returns when it has closed.
    void popup();

    // The menu and its items, in menu order. munTools is the "Velloro Tools" submenu.
    QMenu *mnuFile, *munTools;
    QAction *mnuAbout, *mnuPreferences, *mnuTags, *Hyphen, *mnuDecoder, *Hyphen2, *mnuVolumeU, *mnuVolumeD;
    QAction *Hyphen3, *mnuExitDecoder, *Hyphen4, *mnuExitVelloro;
    // Ends the program on its first tick once "Exit Velloro" has saved what the exits save, so that the menu has
    // closed before the program goes.
    QTimer exitTimer;

private:
    void build();
    void exitVelloro();

    Program &program_;
    std::unique_ptr<QMenu> menu_;
};

// Gives a skinned window the Tools menu on a right click of its surface. The menu is built the first time it opens.
void OfferToolsMenu(SkinnedWindow &window, Program &program);
