/*
 * Builds the Tools popup menu once, in the constructor, and connects each item to the Program or
 * its transport. The window items show and raise the Program's About, Preferences, Tag Info and
 * encoder/decoder windows. The volume items step the transport by a quarter of the range. The
 * QMenu is owned by menu_; mnuFile and the item pointers point into it without owning it. Exit
 * Velloro runs in two steps: exitVelloro saves and removes the tray icon, then exitTimer calls
 * endProgram on its first tick.
 */
#include "playback/ToolsMenu.h"

#include "app/ExitSaving.h"
#include "app/Program.h"
#include "base/SkinStyle.h"
#include "base/SkinnedWindow.h"
#include "base/Twips.h"
#include "codec/frmDecoder.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "preferences/Preferences.h"
#include "tags/Tags.h"

#include <QCursor>
#include <QMenu>

namespace
{

// The volume items step by a quarter of the range.
constexpr int MenuVolumeStep = 25;
// "Exit Velloro" ends the program this long after its saving steps.
constexpr int ExitDelayMs = 10;

} // namespace

ToolsMenu::ToolsMenu(Program &program) : program_(program)
{
    build();
    exitTimer.setObjectName(QStringLiteral("Timer1"));
    exitTimer.setInterval(ExitDelayMs);
    // The timer is not single-shot, so the slot stops it first; endProgram then runs once for each
    // start of the timer.
    connect(&exitTimer, &QTimer::timeout, this, [this] {
        exitTimer.stop();
        program_.endProgram();
    });
}

ToolsMenu::~ToolsMenu() = default;

void ToolsMenu::build()
{
    // menu_ owns the menu; mnuFile is the alias the items and popup use, valid for as long as this
    // object lives.
    menu_ = std::make_unique<QMenu>(QStringLiteral("Options"));
    mnuFile = menu_.get();
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // The menu and its submenu in the skin's colours, not the toolkit's light ones.
    mnuFile->setStyleSheet(skinstyle::menuStyleSheet());
    mnuFile->setFont(twips::designFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Each helper gives the new action or separator the name of the member that holds it.
    auto item = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    auto separator = [this](const QString &name) {
        QAction *line = mnuFile->addSeparator();
        line->setObjectName(name);
        return line;
    };

    mnuAbout = item(mnuFile, QStringLiteral("mnuAbout"), QStringLiteral("About"));
    mnuPreferences = item(mnuFile, QStringLiteral("mnuPreferences"), QStringLiteral("Preferences"));
    mnuTags = item(mnuFile, QStringLiteral("mnuTags"), QStringLiteral("Tag Info"));
    Hyphen = separator(QStringLiteral("Hyphen"));
    munTools = mnuFile->addMenu(QStringLiteral("Velloro Tools"));
    munTools->setObjectName(QStringLiteral("munTools"));
    // The submenu is given the menu's font so both read alike.
    munTools->setFont(mnuFile->font());
    mnuDecoder = item(munTools, QStringLiteral("mnuDecoder"), QStringLiteral("Encoder/Decoder"));
    Hyphen2 = separator(QStringLiteral("Hyphen2"));
    mnuVolumeU = item(mnuFile, QStringLiteral("mnuVolumeU"), QStringLiteral("Volume Up"));
    mnuVolumeD = item(mnuFile, QStringLiteral("mnuVolumeD"), QStringLiteral("Volume Down"));
    Hyphen3 = separator(QStringLiteral("Hyphen3"));
    mnuExitDecoder = item(mnuFile, QStringLiteral("mnuExitDecoder"), QStringLiteral("Exit Encoder/Decoder"));
    Hyphen4 = separator(QStringLiteral("Hyphen4"));
    mnuExitVelloro = item(mnuFile, QStringLiteral("mnuExitVelloro"), QStringLiteral("Exit Velloro"));

    connect(mnuAbout, &QAction::triggered, this, [this] {
        About &about = program_.about();
        about.show();
        about.raise();
    });
    connect(mnuPreferences, &QAction::triggered, this, [this] {
        Preferences &preferences = program_.preferences();
        preferences.show();
        preferences.raise();
    });
    connect(mnuTags, &QAction::triggered, this, [this] {
        Tags &tags = program_.tags();
        tags.show();
        tags.raise();
        tags.activateWindow();
    });
    connect(mnuDecoder, &QAction::triggered, this, [this] {
        frmDecoder &decoder = program_.decoder();
        decoder.show();
        decoder.raise();
        decoder.activateWindow();
    });
    // Each click asks the transport for one step of MenuVolumeStep, up or down; the transport
    // works out both channels from it.
    connect(mnuVolumeU, &QAction::triggered, this, [this] { program_.transport().stepVolume(true, MenuVolumeStep); });
    connect(mnuVolumeD, &QAction::triggered, this, [this] { program_.transport().stepVolume(false, MenuVolumeStep); });
    // Brings the main window to view whether or not the encoder/decoder window is open.
    connect(mnuExitDecoder, &QAction::triggered, this, [this] {
        // The main window is shown before the decoder is unloaded.
        program_.player().show();
        program_.unloadDecoder();
    });
    connect(mnuExitVelloro, &QAction::triggered, this, &ToolsMenu::exitVelloro);
}

void ToolsMenu::popup()
{
    // exec runs its own event loop and returns only when an item is chosen or the menu is
    // dismissed; it opens where the mouse is at the moment of the call.
    mnuFile->exec(QCursor::pos());
}

void OfferToolsMenu(SkinnedWindow &window, Program &program)
{
    // The window keeps a lambda that holds the Program by reference, so the Program must outlive
    // the window; toolsMenu() is asked again on each right click.
    window.setToolsMenu([&program] { program.toolsMenu().popup(); });
}

// Saves what the close image saves, in its own order, and leaves the end to the exit timer.
void ToolsMenu::exitVelloro()
{
    // Both settings are saved and the tray icon removed before the timer starts, so they are done
    // before endProgram runs.
    exits::SaveDirectoryPanel(program_);
    exits::SavePlaylistSetting(program_);
    program_.player().RemoveTrayIcon();
    // With a 10 ms interval, endProgram runs from the event loop after this slot has returned.
    exitTimer.start();
}
