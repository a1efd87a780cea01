// The Player's load sequence and what the exits save.

#include "app/AppLog.h"
#include "app/Program.h"
#include "app/StartPlace.h"
#include "app/TrayMessage.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "playback/LoadSteps.h"
#include "playback/Player.h"
#include "playlist/DirectoryPlace.h"
#include "playlist/PlaylistFile.h"
#include "playlist/frmPlaylist.h"
#include "preferences/ColourTable.h"
#include "preferences/PreferenceChoices.h"
#include "preferences/PreferenceEffects.h"
#include "preferences/Preferences.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

LoadSteps Player::loadSteps()
{
    LoadSteps steps;
    steps.leading = {
        {QStringLiteral("display phase"),
         [this] {
             program_.Trace.DisplayPhase = 0;
             return true;
         }},
        {QStringLiteral("level display mode"),
         [this] {
             ApplyStoredDisplay();
             return true;
         }},
        // Read before the first touch of the preferences window's choices, which loads them (the window's own
        // load, which may store the value again); the window itself is made only when it is first shown.
        {QStringLiteral("priority"),
         [this] {
             const QString priority = program_.settings().read(stored::Priority);
             program_.preferenceChoices().ApplyStoredPriority(priority);
             return true;
         }},
        {QStringLiteral("colours and level interval"),
         [this] {
             PreferenceChoices &preferences = program_.preferenceChoices();
             preferences.ApplyStoredVUcolor(program_.settings().read(stored::VUcolor));
             preferences.ApplyStoredPColor(program_.settings().read(stored::PColor));
             preferences.ApplyStoredSPColor(program_.settings().read(stored::SPColor));
             preferences.ApplyStoredFColor(program_.settings().read(stored::FColor));
             ApplyStoredOllCust();
             return true;
         }},
        {QStringLiteral("window place"),
         [this] {
             placeAtStart();
             return true;
         }},
        {QStringLiteral("playlist window"),
         [this] {
             frmPlaylist &list = program_.playlistWindow();
             list.show();
             list.move(x(), y() + height());
             return true;
         }},
        // A desktop without a tray is no failure: the program runs without the icon.
        {QStringLiteral("tray icon"),
         [this] {
             AddTrayIcon();
             return true;
         }},
        {QStringLiteral("play index and volume"),
         [this] {
             program_.playlist().PlayIndex = 0;
             transport().SavedVolume = 0;
             return true;
         }},
    };
    steps.trailing = {
        // Each of the three is tried; a drive or folder that is gone leaves that selector as it was.
        {QStringLiteral("directory panel"),
         [this] {
             const QString drive = program_.settings().read(stored::Drive1);
             const QString dir = program_.settings().read(stored::Dir1);
             const QString file = program_.settings().read(stored::File1);
             const DirectoryPlace::Restored restored =
                 program_.playlistWindow().restoreDirectoryPlace(drive, dir, file);
             if (!restored.drive) {
                 qCWarning(lcApp) << "start-up: the drive" << drive << "cannot be selected";
             }
             if (!restored.dir) {
                 qCWarning(lcApp) << "start-up: the folder" << dir << "cannot be selected";
             }
             if (!restored.file) {
                 qCWarning(lcApp) << "start-up: the file list cannot show" << file;
             }
             return restored.all();
         }},
        // A playlist that cannot be read leaves the lists empty, and the start that follows finds nothing to play.
        {QStringLiteral("last playlist"),
         [this] {
             program_.PlaylistFile = program_.settings().read(stored::PlaylistFile);
             if (program_.PlaylistFile.isEmpty() || program_.PlaylistFile == stored::NotStored) {
                 return true;
             }
             const bool read = ReadPL(program_.PlaylistFile, program_.playlist());
             const bool started = transport().Playit();
             return read && started;
         }},
        {QStringLiteral("preferences on first run"),
         [this] {
             if (program_.settings().read(stored::Check) == QLatin1String("True")) {
                 return true;
             }
             Preferences &preferences = program_.preferences();
             preferences.show();
             preferences.raise();
             preferences.activateWindow();
             return true;
         }},
    };
    return steps;
}

// The same place for the same screen, whether the window still has its designed size or already the size of the
// layout for another density: either way it is placed as the density says.
void Player::placeAtStart()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
    const TwipPlace place = PlayerStartPlace(IsDefaultDensity(), twips::fromPixels(size.width()),
                                             twips::fromPixels(size.height()), twips::width(this), twips::height(this));
    twips::place(this, place.left, place.top, place.width, place.height);
}

void Player::PrepareFirstLook()
{
    ApplyStoredDisplay();
    ApplyStoredOllCust();
    General &settings = program_.settings();
    for (const QString &caption : colours::levelSelections(settings.read(stored::VUcolor))) {
        preference::setLevelColour(program_, colours::colourOf(caption));
    }
    for (const QString &caption : colours::textSelections(settings.read(stored::FColor))) {
        preference::setPlayerFontColour(program_, colours::colourOf(caption));
    }
    placeAtStart();
}

void Player::whenFirstDrawn(std::function<void()> work)
{
    afterFirstDraw_ = std::move(work);
    // A window that is never drawn (started minimised, on a desktop that does not expose it) still gets its start.
    constexpr int LongestWaitMs = 300;
    QTimer::singleShot(LongestWaitMs, this, [this] { runAfterFirstDraw(); });
}

void Player::runAfterFirstDraw()
{
    if (!afterFirstDraw_) {
        return;
    }
    const std::function<void()> work = std::move(afterFirstDraw_);
    afterFirstDraw_ = nullptr;
    work();
}

void Player::LoadSequence()
{
    const LoadOutcome outcome = RunLoadSteps(loadSteps());
    if (!outcome.setUp) {
        qCWarning(lcApp) << "start-up ended at the step" << outcome.failed.constFirst();
    } else if (!outcome.failed.isEmpty()) {
        qCWarning(lcApp) << "start-up passed over" << outcome.failed;
    }
}

void Player::SavePlaylistSetting()
{
    const bool hasPlaylist = !program_.PlaylistFile.isEmpty();
    program_.settings().write(stored::PlaylistFile, hasPlaylist ? program_.PlaylistFile : QString(stored::NotStored));
    if (hasPlaylist) {
        closeKey->setShown(false);
    }
}

void Player::SaveDirectoryPanel()
{
    const DirectoryPlace &place = program_.playlistWindow().directoryPlace();
    General &settings = program_.settings();
    settings.write(stored::Drive1, place.drive());
    settings.write(stored::Dir1, place.dir());
    settings.write(stored::File1, place.file());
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
