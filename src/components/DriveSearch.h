#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <thread>

// The search behind the playlist's "search every drive" command: finds every MP3 file on the mounted local
// volumes (or under roots given for tests and benchmarks).
//
// The caller's thread is held until the search is over, as the command expects, but it keeps turning its event
// loop while a worker thread walks the folders, so windows repaint and a second press of the search button can
// call stop().
class DriveSearch : public QObject
{
    Q_OBJECT

public:
    explicit DriveSearch(QObject *parent = nullptr);
    // Stops and joins a walk that still runs.
    ~DriveSearch() override;

    // Walks every root and returns the full paths of all regular files whose name ends in ".mp3" in any letter
    // case, in the order found. Symbolic links are never followed, folders that cannot be read are passed over,
    // a walk stays on the file system of its root (every volume is a root of its own), and a folder reached
    // twice (overlapping roots, bind mounts) is walked once, so each file is reported once. A stop() from an
    // event handler ends the walk early with what was found so far. A call made while a search runs returns an
    // empty list at once.
    QStringList run();
    // Ends a running search; harmless when none runs.
    void stop();
    bool isRunning() const;

    // Replaces the mounted volumes as the places run() walks; an empty list restores the volumes.
    void setRoots(const QStringList &roots);
    QStringList roots() const;

    // The root folders of the mounted volumes worth searching: valid and ready, on a local disk file system
    // (no pseudo, memory-backed or network file systems), each listed once.
    static QStringList mountedLocalRoots();

private:
    QStringList roots_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    bool running_ = false;
};

namespace drivesearch
{

// Whether a volume of this file system type (as /proc/self/mounts names it) belongs in a search of the
// machine's drives: disk file systems do; kernel pseudo file systems, memory-backed ones, package images and
// network or remote shares do not.
bool isSearchableFileSystem(const QByteArray &type);

// Whether a file name counts as an MP3 file: it ends in ".mp3", letter case ignored.
bool hasMp3Extension(const char *name);

// The walk itself, on the calling thread: appends to found the full path of every MP3 file under the roots,
// with the rules of DriveSearch::run(). Checks stop between entries and returns soon after it turns true.
void findMp3Files(const QStringList &roots, const std::atomic<bool> &stop, QStringList &found);

} // namespace drivesearch
