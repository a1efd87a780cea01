#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <mutex>

// A library that part of the program needs, as the user is told when it cannot be loaded: its file, the Debian
// package that brings it, and what the program cannot do without it.
struct LibraryNeed {
    QString file;
    QString package;
    QString purpose;
};

// The libraries that could not be loaded in this run. The loader reports each library once, from whichever
// thread first needed it; the program shows each one to the user once per run, from its own thread, however many
// of its windows or songs run into it. One list for the process, as the loader's own state is: a library that does
// not load, does not load for any part of the program.
class MissingLibraries : public QObject
{
    Q_OBJECT

public:
    static MissingLibraries &instance();

    // Records the library and raises reported(). Any thread.
    void report(const LibraryNeed &library);
    // The libraries reported and not yet taken, in the order reported; each is handed out once per run.
    QList<LibraryNeed> takeUntold();

    // The text that tells the user of a missing library.
    static QString message(const LibraryNeed &library);

signals:
    // Raised on the reporting thread: a receiver on another thread gets it queued, and calls takeUntold().
    void reported();

private:
    MissingLibraries() = default;

    std::mutex mutex_;
    QList<LibraryNeed> untold_;
};
