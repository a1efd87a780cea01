#include "app/LoadSequence.h"

#include "app/AppLog.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "base/WindowPlaces.h"
#include "playback/Player.h"
#include "playback/Transport.h"
#include "playlist/DirectoryPlace.h"
#include "playlist/PlaylistFile.h"
#include "playlist/frmPlaylist.h"
#include "preferences/PreferenceChoices.h"
#include "preferences/Preferences.h"

LoadSteps ProgramLoadSteps(Program &program)
{
    Player &player = program.player();
    LoadSteps steps;
    steps.leading = {
        {QStringLiteral("display phase"),
         [&program] {
             program.Trace.DisplayPhase = 0;
             return true;
         }},
        {QStringLiteral("level display mode"),
         [&player] {
             player.ApplyStoredDisplay();
             return true;
         }},
        // Read before the first touch of the preferences window's choices, which loads them (the window's own
        // load, which may store the value again); the window itself is made only when it is first shown.
        {QStringLiteral("priority"),
         [&program] {
             const QString priority = program.settings().read(stored::Priority);
             program.preferenceChoices().ApplyStoredPriority(priority);
             return true;
         }},
        {QStringLiteral("colours and level interval"),
         [&program, &player] {
             PreferenceChoices &preferences = program.preferenceChoices();
             preferences.ApplyStoredVUcolor(program.settings().read(stored::VUcolor));
             preferences.ApplyStoredPColor(program.settings().read(stored::PColor));
             preferences.ApplyStoredSPColor(program.settings().read(stored::SPColor));
             preferences.ApplyStoredFColor(program.settings().read(stored::FColor));
             player.ApplyStoredOllCust();
             return true;
         }},
        {QStringLiteral("window place"),
         [&player] {
             PlacePlayerAtStart(player);
             return true;
         }},
        // Placed before it is shown: a window system that places new windows itself (a compositor's Xwayland)
        // keeps the place a window has when it first appears, and ignores a move that comes after.
        {QStringLiteral("playlist window"),
         [&program, &player] {
             frmPlaylist &list = program.playlistWindow();
             if (windowsystem::keepsWindowPlaces()) {
                 windowsystem::placeWindow(list, QPoint(player.x(), player.y() + player.height()));
             } else {
                 qCWarning(lcApp) << "the playlist window cannot be docked under the main window: docking needs an"
                                     " X server (this is Wayland)";
             }
             list.show();
             return true;
         }},
        // A desktop without a tray is no failure: the program runs without the icon.
        {QStringLiteral("tray icon"),
         [&player] {
             player.AddTrayIcon();
             return true;
         }},
        {QStringLiteral("play index and volume"),
         [&program] {
             program.playlist().PlayIndex = 0;
             program.transport().SavedVolume = 0;
             return true;
         }},
    };
    steps.trailing = {
        // Each of the three is tried; a drive or folder that is gone leaves that selector as it was.
        {QStringLiteral("directory panel"),
         [&program] {
             const QString drive = program.settings().read(stored::Drive1);
             const QString dir = program.settings().read(stored::Dir1);
             const QString file = program.settings().read(stored::File1);
             const DirectoryPlace::Restored restored = program.playlistWindow().restoreDirectoryPlace(drive, dir, file);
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
         [&program] {
             program.PlaylistFile = program.settings().read(stored::PlaylistFile);
             if (program.PlaylistFile.isEmpty() || program.PlaylistFile == stored::NotStored) {
                 return true;
             }
             const bool read = ReadPL(program.PlaylistFile, program.playlist());
             const bool started = program.transport().Playit();
             return read && started;
         }},
        {QStringLiteral("preferences on first run"),
         [&program] {
             if (program.settings().read(stored::Check) == QLatin1String("True")) {
                 return true;
             }
             Preferences &preferences = program.preferences();
             preferences.show();
             preferences.raise();
             preferences.activateWindow();
             return true;
         }},
    };
    return steps;
}

void RunLoadSequence(Program &program)
{
    const LoadOutcome outcome = RunLoadSteps(ProgramLoadSteps(program));
    if (!outcome.setUp) {
        qCWarning(lcApp) << "start-up ended at the step" << outcome.failed.constFirst();
    } else if (!outcome.failed.isEmpty()) {
        qCWarning(lcApp) << "start-up passed over" << outcome.failed;
    }
}
