#include "app/Startup.h"

#include "base/Density.h"
#include "app/Program.h"
#include "playback/Player.h"
#include "preferences/Preferences.h"

void StartProgram(Program &program)
{
    Player &player = program.player();
    player.LoadSequence();
    if (!IsDefaultDensity()) {
        player.applyLayout(false);
    }
    player.show();
    // On a first run the load sequence has opened the preferences window; the main window, shown after it,
    // must not cover it.
    if (program.hasPreferences() && program.preferences().isVisible()) {
        program.preferences().raise();
        program.preferences().activateWindow();
    }
}
