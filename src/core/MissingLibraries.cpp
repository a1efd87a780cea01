/*
 * Keeps one process-wide list of unloadable libraries behind a mutex: report appends and signals,
 * and takeUntold empties the list under the same lock, handing back what it held.
 */
#include "core/MissingLibraries.h"

MissingLibraries &MissingLibraries::instance()
{
    static MissingLibraries libraries;
    return libraries;
}

void MissingLibraries::report(const LibraryNeed &library)
{
    {
        const std::lock_guard lock(mutex_);
        untold_.append(library);
    }
    // Emitted after the lock is released, so a directly connected receiver that calls takeUntold
    // does not block on mutex_.
    emit reported();
}

QList<LibraryNeed> MissingLibraries::takeUntold()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(untold_, {});
}

QString MissingLibraries::message(const LibraryNeed &library)
{
    return QStringLiteral("The library %1 cannot be loaded, so Velloro cannot %2.\n\nInstall the package %3 "
                          "(sudo apt install %3) and start Velloro again.")
        .arg(library.file, library.purpose, library.package);
}
