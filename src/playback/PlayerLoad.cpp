// The Player's load sequence and what the exits save.

#include "app/Density.h"
#include "app/Program.h"
#include "app/SkinImage.h"
#include "app/StartPlace.h"
#include "app/TrayMessage.h"
#include "app/Twips.h"
#include "playback/Player.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/PlaylistFile.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include <exception>

namespace
{

const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString NotStored = QStringLiteral("Error");

// Runs one step; a step that fails reports false instead of ending the program.
template <typename Step> bool attempt(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

void Player::LoadSequence()
{
    General &settings = program_.settings();
    auto read = [&settings](const char *name) { return settings.ReadSettingText(Root, QString::fromLatin1(name)); };

    // Steps 1 to 8: the first failure ends the sequence; the window keeps what was done so far.
    const bool set = attempt([&] {
        program_.Trace.DisplayPhase = 0;
        ApplyStoredDisplay();

        // Its first touch creates the preferences window, hidden, and runs its own load.
        const QString priority = read("priority");
        program_.preferences().ApplyStoredPriority(priority);

        const QString vuColor = read("VUcolor");
        program_.preferences().ApplyStoredVUcolor(vuColor);
        const QString pColor = read("PColor");
        program_.preferences().ApplyStoredPColor(pColor);
        const QString spColor = read("SPColor");
        program_.preferences().ApplyStoredSPColor(spColor);
        const QString fColor = read("FColor");
        program_.preferences().ApplyStoredFColor(fColor);
        ApplyStoredOllCust();

        const bool defaultDensity = IsDefaultDensity();
        const QSize screen =
            QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size() : QSize(640, 480);
        const TwipPlace place =
            PlayerStartPlace(defaultDensity, twips::fromPixels(screen.width()), twips::fromPixels(screen.height()),
                             twips::width(this), twips::height(this));
        twips::place(this, place.left, place.top, place.width, place.height);

        frmPlaylist &list = program_.playlistWindow();
        list.show();
        list.move(x(), y() + height());

        AddTrayIcon();

        program_.playlist().PlayIndex = 0;
        program_.SavedVolume = 0;
    });
    if (!set) {
        return;
    }

    // Steps 9 to 11: a failing step is skipped.
    attempt([&] {
        DirectoryPanel *panel = program_.directoryPanel();
        if (!panel) {
            return;
        }
        const QString drive = read("Drive1");
        const QString dir = read("Dir1");
        const QString file = read("File1");
        panel->setDrive(drive);
        panel->setDirPath(dir);
        panel->setFilePath(file);
    });
    attempt([&] {
        program_.PlaylistFile = read("String Value2");
        if (program_.PlaylistFile.isEmpty() || program_.PlaylistFile == NotStored) {
            return;
        }
        // A playlist that cannot be read leaves the lists empty, and the start below finds nothing to play.
        ReadPL(program_.PlaylistFile, program_.playlist());
        program_.playlist().RebuildNames();
        Playit();
    });
    attempt([&] {
        if (read("Check") == QLatin1String("True")) {
            return;
        }
        Preferences &preferences = program_.preferences();
        preferences.show();
        preferences.raise();
        preferences.activateWindow();
    });
}

void Player::SavePlaylistSetting()
{
    const bool hasPlaylist = !program_.PlaylistFile.isEmpty();
    program_.settings().WriteSettingText(Root, QStringLiteral("String Value2"),
                                         hasPlaylist ? program_.PlaylistFile : NotStored);
    if (hasPlaylist) {
        imgClose->setShown(false);
    }
}

void Player::SaveDirectoryPanel()
{
    DirectoryPanel *panel = program_.directoryPanel();
    if (!panel) {
        return;
    }
    General &settings = program_.settings();
    settings.WriteSettingText(Root, QStringLiteral("Drive1"), panel->drive());
    settings.WriteSettingText(Root, QStringLiteral("Dir1"), panel->dirPath());
    settings.WriteSettingText(Root, QStringLiteral("File1"), panel->filePath());
}

void Player::AddTrayIcon()
{
    if (trayIcon_ || !program_.systemTrayAvailable()) {
        return;
    }
    trayIcon_ = std::make_unique<QSystemTrayIcon>(windowIcon());
    trayIcon_->setObjectName(QStringLiteral("TrayIcon"));
    trayIcon_->setToolTip(QStringLiteral("Velloro!"));
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, &trayClicks_, &TrayClicks::activated);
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
