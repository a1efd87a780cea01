#include "app/FontList.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

FontList::FontList()
{
    // Loaded into the library's current configuration, which Qt's font database then uses as it is.
    work_.start([](BackgroundWork::Task &) { FcInit(); });
}

void FontList::applicationReady()
{
    // Queued behind the configuration's load, which it reads.
    work_.start([](BackgroundWork::Task &) { QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")); });
}

void FontList::finish()
{
    work_.wait();
}
