#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The desktop's font list, read on a thread of its own while the program starts. Before the first text of the
// main window can be laid out, the font configuration must be loaded and Qt's font database filled from it: the
// dearest steps of the start-up that the main window needs. The configuration is loaded from the program's first
// moment, beside the application object's own start (the display connection); the database is filled once that
// object exists, beside the session bus and the settings. The main thread meets it at its first font, where it
// waits for whatever is not done yet.
class FontList
{
public:
    FontList();
    ~FontList();

    FontList(const FontList &) = delete;
    FontList &operator=(const FontList &) = delete;

    // The application object exists: Qt's font database may be filled now.
    void applicationReady();
    // Waits for the thread, which must be done before the application object goes; if the object was never
    // reported, the database is left alone.
    void finish();

private:
    void read();

    std::mutex mutex_;
    std::condition_variable changed_;
    enum class Application { Starting, Ready, Gone } application_ = Application::Starting;
    std::thread thread_;
};
