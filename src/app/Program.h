#pragma once

#include "base/CommonDialog.h"
#include "base/MessageSeam.h"
#include "base/RandomSource.h"
#include "components/EngineSetup.h"
#include "playback/LevelTrace.h"
#include "playlist/PlaylistModel.h"
#include "settings/General.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class About;
class ToolsMenu;
class Transport;
class DirectoryPanel;
class Player;
class PreferenceChoices;
class Preferences;
class frmPlaylist;
class Shade;
class Tags;
class frmDecoder;

// The running program: the program-wide state, the services every window uses, and the windows, each
// created the first time something touches it. Windows reach one another through it; there is no other
// global state, so a test builds a fresh Program, drives it and throws it away.
class Program : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        std::unique_ptr<MessageSeam> messages;
        std::unique_ptr<FileChooser> chooser;
        std::unique_ptr<RandomSource> random;
        QString settingsPath; // empty: the default hive
        // What ending the program does; empty: leave the event loop with code 0. Tests put a recorder here.
        std::function<void()> end;
        // Whether the desktop offers a system tray; unset: ask the desktop.
        std::optional<bool> systemTray;
        // What the transport's engine plays on and goes by; empty: the sound server and the system clock.
        EngineSetup engine;
    };

    explicit Program(Services services = {});
    ~Program() override;

    MessageSeam &messages() { return *messages_; }
    FileChooser &chooser() { return *chooser_; }
    RandomSource &random() { return *random_; }
    General &settings() { return *settings_; }
    PlaylistModel &playlist() { return playlist_; }

    // The transport: the engine, the song that plays and the routines that start and stop songs.
    Transport &transport();
    Player &player();
    frmPlaylist &playlistWindow();
    Shade &shade();
    // The preferences window's choices, loaded (its load procedure run) on first use; the window is made only
    // when something needs its widgets.
    PreferenceChoices &preferenceChoices();
    Preferences &preferences();
    About &about();
    // The Tools menu, built the first time it is asked for.
    ToolsMenu &toolsMenu();
    Tags &tags();
    frmDecoder &decoder();
    bool hasPlayer() const { return player_ != nullptr; }
    bool hasShade() const { return shade_ != nullptr; }
    // The preferences window is loaded: its choices are, whether or not its widgets have been made.
    bool hasPreferences() const { return preferenceChoices_ != nullptr; }
    bool preferencesShown() const;
    bool hasAbout() const { return about_ != nullptr; }
    bool hasTags() const { return tags_ != nullptr; }
    bool hasDecoder() const { return decoder_ != nullptr; }
    // Windows that their own close buttons unload; the next use creates them afresh.
    void unloadShade();
    void unloadPreferences();
    void unloadTags();
    void unloadDecoder();
    // The directory panel of the playlist window, made on first use.
    DirectoryPanel *directoryPanel();

    // Ends the program at once: no window is asked first.
    void endProgram();
    bool systemTrayAvailable() const;

    // Program-wide state.
    QString PlaylistFile;
    float OutputLevel = 0;
    // The level display's heights, lift and animation phase (DisplayPhase).
    TraceState Trace;

signals:
    // Sent just before the program ends.
    void ending();

private:
    // One message for each library that could not be loaded and was not told yet in this run.
    void tellMissingLibraries();

    std::unique_ptr<MessageSeam> messages_;
    std::unique_ptr<FileChooser> chooser_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<General> settings_;
    PlaylistModel playlist_;
    std::function<void()> end_;
    std::optional<bool> systemTray_;
    // Handed to the transport when it is made.
    EngineSetup engine_;
    // Made before the windows that show it and gone after them.
    std::unique_ptr<Transport> transport_;
    // Windows are owned here and deleted in reverse order of creation.
    std::unique_ptr<About> about_;
    std::unique_ptr<ToolsMenu> toolsMenu_;
    std::unique_ptr<frmDecoder> decoder_;
    std::unique_ptr<Tags> tags_;
    std::unique_ptr<PreferenceChoices> preferenceChoices_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Shade> shade_;
    std::unique_ptr<frmPlaylist> playlistWindow_;
    std::unique_ptr<Player> player_;
};
