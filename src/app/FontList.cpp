#include "app/FontList.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

FontList::FontList() : thread_([this] { read(); }) {}

FontList::~FontList()
{
    finish();
}

void FontList::finish()
{
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (application_ == Application::Starting) {
            application_ = Application::Gone;
        }
    }
    changed_.notify_one();
    thread_.join();
}

void FontList::applicationReady()
{
    {
        const std::lock_guard lock(mutex_);
        application_ = Application::Ready;
    }
    changed_.notify_one();
}

void FontList::read()
{
    // Loaded into the library's current configuration, which Qt's font database then uses as it is.
    FcInit();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return application_ != Application::Starting; });
    if (application_ == Application::Ready) {
        lock.unlock();
        QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"));
    }
}
