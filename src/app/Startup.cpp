#include "app/Startup.h"

#include "base/Density.h"
#include "app/Program.h"
#include "playback/Player.h"
#include "preferences/Preferences.h"

void StartProgram(Program &program, std::function<void()> started)
{
    Player &player = program.player();
    player.PrepareFirstLook();
    if (!IsDefaultDensity()) {
        player.applyLayout(false);
    }
    player.show();
    player.whenFirstDrawn([&program, started = std::move(started)] {
        Player &shown = program.player();
        shown.LoadSequence();
        // On a first run the load sequence has opened the preferences window, which the main window must not
        // cover; otherwise the main window keeps the focus that the windows shown after it would take.
        if (program.preferencesShown()) {
            program.preferences().raise();
            program.preferences().activateWindow();
        } else {
            shown.activateWindow();
        }
        if (started) {
            started();
        }
    });
}
