/*
 * Keeps the directory panel's place as plain state: the drive list, the chosen index, the shown
 * folder `dir_`, the file list's folder `file_`, and a remembered folder per volume, keyed by
 * root. `setDir` is the only step that moves `dir_`; it files the folder under its drive's root
 * and pulls `file_` along. `chooseDrive` reads that memory back through `setDir`. `replaceDrives`
 * swaps the list but leaves the folders and the memory as they are.
 */
#include "playlist/DirectoryPlace.h"

#include "playlist/FolderListing.h"

#include <algorithm>
#include <utility>

DirectoryPlace::DirectoryPlace(QList<DriveEntry> drives, const QString &home) : drives_(std::move(drives)), home_(home)
{
    // A home folder that cannot be entered starts the place at "/".
    setDir(folderlisting::isEnterableFolder(home) ? home : QStringLiteral("/"));
    // `driveIndex_` is still -1, so the same-drive check cannot stop this call; it is -1
    // afterwards when no drive holds the folder.
    chooseDrive(drivelist::driveOfPath(drives_, dir_), {});
}

QString DirectoryPlace::drive() const
{
    return driveIndex_ >= 0 && driveIndex_ < drives_.size() ? drivelist::driveText(drives_.at(driveIndex_)) : QString();
}

void DirectoryPlace::chooseDrive(int index, const NotReady &notReady)
{
    if (index < 0 || index >= drives_.size() || index == driveIndex_)
        return;
    driveIndex_ = index;
    const DriveEntry chosen = drives_.at(index);
    // The first visit to a volume has no entry: "/" then opens on `home_`, and any other root on
    // itself.
    const QString current = currentFolders_.value(chosen.root, drivelist::firstCurrentFolder(chosen.root, home_));
    // A remembered folder removed since leaves its volume's root to show.
    if (setDir(current) || setDir(chosen.root))
        return;
    // `driveIndex_` already names the unready drive here, so `drive()` reports its text.
    if (notReady)
        notReady(drive());
    // The folder shown has not moved, so this picks its drive; if that is the unready one or none,
    // the index check ends the recursion.
    chooseDrive(drivelist::driveOfPath(drives_, dir_), notReady);
}

bool DirectoryPlace::setDrive(const QString &text, const NotReady &notReady)
{
    const int index = drivelist::findDrive(drives_, text);
    if (index < 0)
        return false;
    chooseDrive(index, notReady);
    return true;
}

bool DirectoryPlace::setDir(const QString &path)
{
    // A relative path cleans to empty text, which `isEnterableFolder` rejects.
    const QString clean = folderlisting::cleanFolderPath(path);
    if (!folderlisting::isEnterableFolder(clean))
        return false;
    // Entering the same folder again keeps a file list folder set apart by `setFile`.
    if (clean != dir_) {
        dir_ = clean;
        // The longest root wins, so "/media/ann/STICK/a" is remembered under "/media/ann/STICK",
        // not "/"; a folder no drive holds is not remembered.
        const int holder = drivelist::driveOfPath(drives_, dir_);
        if (holder >= 0)
            currentFolders_.insert(drives_.at(holder).root, dir_);
        file_ = dir_;
    }
    return true;
}

bool DirectoryPlace::setFile(const QString &path)
{
    const QString clean = folderlisting::cleanFolderPath(path);
    if (!folderlisting::isEnterableFolder(clean))
        return false;
    file_ = clean;
    return true;
}

DirectoryPlace::Restored DirectoryPlace::restore(const QString &drive, const QString &dir, const QString &file,
                                                 const NotReady &notReady)
{
    Restored restored;
    // Each step runs even if an earlier one failed; `setFile` comes last because the drive change
    // and `setDir` both overwrite `file_`.
    restored.drive = setDrive(drive, notReady);
    restored.dir = setDir(dir);
    restored.file = setFile(file);
    return restored;
}

void DirectoryPlace::replaceDrives(const QList<DriveEntry> &drives, QString keepRoot)
{
    // The old list is kept to find the label of a root that has gone.
    const QList<DriveEntry> before = std::exchange(drives_, drives);
    if (!keepRoot.isEmpty() && drivelist::findDrive(drives_, keepRoot) < 0) {
        const auto kept = std::find_if(before.begin(), before.end(),
                                       [&keepRoot](const DriveEntry &entry) { return entry.root == keepRoot; });
        // Inserting before the first greater root keeps the list sorted as `drivesForRoots` sorts
        // it; a root absent from both lists gets an empty label.
        const auto later = std::find_if(drives_.begin(), drives_.end(),
                                        [&keepRoot](const DriveEntry &entry) { return entry.root > keepRoot; });
        drives_.insert(later, kept != before.end() ? *kept : DriveEntry{keepRoot, {}});
    }
    // Positions may have shifted, so the index is looked up again rather than kept.
    driveIndex_ = keepRoot.isEmpty() ? -1 : drivelist::findDrive(drives_, keepRoot);
}
