#include "app/Program.h"

#include "app/AccessibleNames.h"
#include "app/ExitSaving.h"
#include "base/Skin.h"
#include "base/SkinStyle.h"
#include "codec/frmDecoder.h"
#include "core/MissingLibraries.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "playback/Transport.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "shade/Shade.h"
#include "tags/Tags.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

Program::Program(Services services)
    : messages_(services.messages ? std::move(services.messages) : std::make_unique<MessageSeam>()),
      chooser_(services.chooser ? std::move(services.chooser) : std::make_unique<FileChooser>()),
      random_(services.random ? std::move(services.random) : std::make_unique<RandomSource>()),
      end_(std::move(services.end)), systemTray_(services.systemTray), engine_(std::move(services.engine))
{
    UseSkinResources();
    skinstyle::styleToolTips();
    settings_ = services.settingsPath.isEmpty() ? std::make_unique<General>(*messages_)
                                                : std::make_unique<General>(*messages_, services.settingsPath);
    // Queued also from this thread: the box never opens in the middle of the call that needed the library.
    connect(&MissingLibraries::instance(), &MissingLibraries::reported, this, &Program::tellMissingLibraries,
            Qt::QueuedConnection);
}

Program::~Program()
{
    // The windows go before the transport they show, so that no engine event reaches a half-destroyed window.
    player_.reset();
    decoder_.reset();
    tags_.reset();
    toolsMenu_.reset();
    about_.reset();
    preferences_.reset();
    shade_.reset();
    playlistWindow_.reset();
}

Transport &Program::transport()
{
    if (!transport_) {
        transport_ = std::make_unique<Transport>(playlist_, *random_, std::move(engine_));
        // An end of the program stops a drive search's walk, which the engine then waits for as it goes.
        connect(this, &Program::ending, transport_.get(), [this] { transport_->engine().StopSearch(); });
    }
    return *transport_;
}

void Program::tellMissingLibraries()
{
    for (const LibraryNeed &library : MissingLibraries::instance().takeUntold())
        messages_->showOk(MissingLibraries::message(library));
}

Player &Program::player()
{
    if (!player_) {
        player_ = std::make_unique<Player>(*this);
        exits::ConnectCloseImage(*this, *player_);
        accessiblenames::NameElements(player_.get());
    }
    return *player_;
}

frmPlaylist &Program::playlistWindow()
{
    if (!playlistWindow_) {
        playlistWindow_ = std::make_unique<frmPlaylist>(*this);
        accessiblenames::NameElements(playlistWindow_.get());
    }
    return *playlistWindow_;
}

Shade &Program::shade()
{
    if (!shade_) {
        shade_ = std::make_unique<Shade>(*this);
        accessiblenames::NameElements(shade_.get());
    }
    return *shade_;
}

PreferenceChoices &Program::preferenceChoices()
{
    if (!preferenceChoices_) {
        preferenceChoices_ = std::make_unique<PreferenceChoices>(*this);
    }
    return *preferenceChoices_;
}

Preferences &Program::preferences()
{
    if (!preferences_) {
        preferences_ = std::make_unique<Preferences>(*this, preferenceChoices());
        accessiblenames::NameElements(preferences_.get());
    }
    return *preferences_;
}

bool Program::preferencesShown() const
{
    return preferences_ && preferences_->isVisible();
}

ToolsMenu &Program::toolsMenu()
{
    if (!toolsMenu_) {
        toolsMenu_ = std::make_unique<ToolsMenu>(*this);
    }
    return *toolsMenu_;
}

About &Program::about()
{
    if (!about_) {
        about_ = std::make_unique<About>(*this);
        accessiblenames::NameElements(about_.get());
    }
    return *about_;
}

Tags &Program::tags()
{
    if (!tags_) {
        tags_ = std::make_unique<Tags>(*this);
        accessiblenames::NameElements(tags_.get());
    }
    return *tags_;
}

frmDecoder &Program::decoder()
{
    if (!decoder_) {
        decoder_ = std::make_unique<frmDecoder>(*this);
        accessiblenames::NameElements(decoder_.get());
    }
    return *decoder_;
}

// Unloading happens from the window's own event handler, so the window is deleted once that handler has
// returned.
void Program::unloadShade()
{
    if (shade_) {
        shade_.release()->deleteLater();
    }
}

// The choices go with the window: its next use loads them afresh from the store.
void Program::unloadPreferences()
{
    if (preferences_) {
        preferences_.release()->deleteLater();
    }
    preferenceChoices_.reset();
}

void Program::unloadTags()
{
    if (tags_) {
        tags_->hide();
        tags_.release()->deleteLater();
    }
}

void Program::unloadDecoder()
{
    if (decoder_) {
        decoder_->hide();
        decoder_.release()->deleteLater();
    }
}

DirectoryPanel *Program::directoryPanel()
{
    return playlistWindow().directoryPanel();
}

void Program::endProgram()
{
    emit ending();
    if (end_) {
        end_();
    } else {
        QCoreApplication::exit(0);
    }
}

bool Program::systemTrayAvailable() const
{
    // Asked of the desktop only when not given: the question waits on the window system.
    return systemTray_ ? *systemTray_ : QSystemTrayIcon::isSystemTrayAvailable();
}
