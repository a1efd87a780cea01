#pragma once

#include "core/BackgroundWork.h"

// The desktop's font list, read off the main thread while the program starts. Before the first text of the main
// window can be laid out, the font configuration must be loaded and Qt's font database filled from it: the
// dearest steps of the start-up that the main window needs. The configuration is loaded from the program's first
// moment, beside the application object's own start (the display connection); the database is filled once that
// object exists, beside the session bus and the settings. The main thread meets it at its first font, where it
// waits for whatever is not done yet.
class FontList
{
public:
    FontList();
    ~FontList() = default;

    FontList(const FontList &) = delete;
    FontList &operator=(const FontList &) = delete;

    // The application object exists: Qt's font database may be filled now.
    void applicationReady();
    // Waits for the work, which must be done before the application object goes; if the object was never
    // reported, the database is left alone.
    void finish();

private:
    // Nothing comes back: what the work makes is the configuration and the database themselves.
    BackgroundWork work_{nullptr};
};
