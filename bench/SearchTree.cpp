// Searches the folders named on the command line for MP3 files, as the drive search does, and prints how many
// it found; search_tree.sh times it against find(1).

#include "components/DriveSearch.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList roots = app.arguments().mid(1);
    if (roots.isEmpty()) {
        std::fprintf(stderr, "usage: %s <folder>...\n", argv[0]);
        return 2;
    }
    DriveSearch search;
    search.setRoots(roots);
    QObject::connect(&search, &DriveSearch::finished, &app, [](const QStringList &found) {
        std::printf("%lld\n", static_cast<long long>(found.size()));
        QCoreApplication::quit();
    });
    search.start();
    return QCoreApplication::exec();
}
