#pragma once

#include "core/BackgroundWork.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

// The search behind the playlist's "search every drive" command: finds every MP3 file on the mounted local
// volumes (or under roots given for tests and benchmarks).
//
// The folders are walked off the caller's thread, which goes on with its events meanwhile: windows repaint, and a
// second press of the search button can call stop(). The files found come back by finished().
class DriveSearch : public QObject
{
    Q_OBJECT

public:
    explicit DriveSearch(QObject *parent = nullptr);
    // Stops a walk that still runs and waits for it; nothing of it is reported.
    ~DriveSearch() override;

    // Starts walking every root; finished() brings the full paths of all regular files whose name ends in ".mp3"
    // in any letter case, always after this call returned. Symbolic links are never followed, folders that cannot
    // be read are passed over, a walk stays on the file system of its root (every volume is a root of its own),
    // and a folder reached twice (overlapping roots, bind mounts) is walked once, so each file is reported once. A
    // search that is started while another still runs replaces it: only the new one reports.
    //
    // The paths come in the order of one walk: the roots in turn, and in each folder its files in the order the
    // folder lists them, then its subfolders, the last listed first, each whole before the next. Two threads list
    // the folders where the machine has two; the order stays that of the one walk.
    void start();
    // Ends a running search early: finished() still comes, with what was found so far. Harmless when none runs.
    void stop();
    // From start() until finished() is raised.
    bool isRunning() const;

    // Replaces the mounted volumes as the places start() walks; an empty list restores the volumes.
    void setRoots(const QStringList &roots);
    QStringList roots() const;

    // The root folders of the mounted volumes worth searching: valid and ready, on a local disk file system
    // (no pseudo, memory-backed or network file systems), each listed once.
    static QStringList mountedLocalRoots();

signals:
    void finished(const QStringList &found);

private:
    QStringList roots_;
    bool running_ = false;
    BackgroundWork work_;
};

namespace drivesearch
{

// Whether a volume of this file system type (as /proc/self/mounts names it) belongs in a search of the
// machine's drives: disk file systems do; kernel pseudo file systems, memory-backed ones, package images and
// network or remote shares do not.
bool isSearchableFileSystem(const QByteArray &type);

// Whether a file name counts as an MP3 file: it ends in ".mp3", letter case ignored.
bool hasMp3Extension(const char *name);

} // namespace drivesearch
