#include "app/Startup.h"

#include "app/FirstDraw.h"
#include "app/LoadSequence.h"
#include "app/Program.h"
#include "app/StartPlace.h"
#include "base/Density.h"
#include "base/ScreenFit.h"
#include "base/Twips.h"
#include "playback/Player.h"
#include "preferences/ColourTable.h"
#include "preferences/PreferenceEffects.h"
#include "preferences/Preferences.h"

#include <QGuiApplication>
#include <QScreen>

void StartProgram(Program &program, std::function<void()> started)
{
    Player &player = program.player();
    PrepareFirstLook(program);
    if (!IsDefaultDensity()) {
        player.applyLayout(false);
    }
    player.show();
    WhenFirstDrawn(player, [&program, started = std::move(started)] {
        RunLoadSequence(program);
        // On a first run the load sequence has opened the preferences window, which the main window must not
        // cover; otherwise the main window keeps the focus that the windows shown after it would take.
        if (program.preferencesShown()) {
            program.preferences().raise();
            program.preferences().activateWindow();
        } else {
            program.player().activateWindow();
        }
        if (started) {
            started();
        }
    });
}

void PrepareFirstLook(Program &program)
{
    Player &player = program.player();
    player.ApplyStoredDisplay();
    player.ApplyStoredOllCust();
    General &settings = program.settings();
    for (const QString &caption : colours::levelSelections(settings.read(stored::VUcolor))) {
        preference::setLevelColour(program, colours::colourOf(caption));
    }
    for (const QString &caption : colours::textSelections(settings.read(stored::FColor))) {
        preference::setPlayerFontColour(program, colours::colourOf(caption));
    }
    PlacePlayerAtStart(player);
}

// The same place for the same screen, whether the window still has its designed size or already the size of the
// layout for another density: either way it is placed as the density says.
void PlacePlayerAtStart(Player &player)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
    const TwipPlace place =
        PlayerStartPlace(IsDefaultDensity(), twips::fromPixels(size.width()), twips::fromPixels(size.height()),
                         twips::width(&player), twips::height(&player));
    twips::place(&player, place.left, place.top, place.width, place.height);
    // A small screen (or a large scale) leaves less room than the lift above the middle asks for.
    KeepOnScreen(&player);
}
