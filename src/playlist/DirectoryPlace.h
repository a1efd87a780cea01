#pragma once

#include "playlist/DriveList.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Where the playlist window's directory panel stands: the drives its list offers, the chosen one, the folder
// shown, the file list's folder, and each volume's current folder for the run. Kept apart from the panel's
// lists so that the place stored at the last exit is applied at start-up, and written back at exit, without
// the panel being built or any list filled; the panel shows its place once it is first opened.
class DirectoryPlace
{
public:
    // Opens on `home` and the drive that holds it.
    DirectoryPlace(QList<DriveEntry> drives, const QString &home);

    const QList<DriveEntry> &drives() const { return drives_; }
    int driveIndex() const { return driveIndex_; }
    // The chosen drive as the list shows it; empty when none is chosen.
    QString drive() const;
    QString dir() const { return dir_; }
    QString file() const { return file_; }

    // Told the text of a drive whose volume cannot be read, while that drive is still the one chosen.
    using NotReady = std::function<void(const QString &drive)>;

    // A drive change to entry `index` (the program or the user chose it): the folder shown becomes the volume's
    // current folder, or its root when that folder has gone. When neither can be entered the volume is not ready:
    // `notReady` is told, and then the drive of the folder shown is chosen again. Choosing the drive already
    // chosen changes nothing.
    void chooseDrive(int index, const NotReady &notReady);
    // The drive a stored or typed text names (drivelist::findDrive), chosen as above. False when no drive fits.
    bool setDrive(const QString &text, const NotReady &notReady);
    // The folder shown; the file list follows it. False, and nothing changes, for a folder that cannot be entered.
    bool setDir(const QString &path);
    // The file list's folder alone. False, and nothing changes, for a folder that cannot be entered.
    bool setFile(const QString &path);

    // Which parts of a stored place were applied.
    struct Restored {
        bool drive = false;
        bool dir = false;
        bool file = false;
        bool all() const { return drive && dir && file; }
    };
    // Applies the place stored at the last exit, in this order: the drive (a drive change), the folder, the file
    // list's folder; each is skipped when it fails.
    Restored restore(const QString &drive, const QString &dir, const QString &file, const NotReady &notReady);

    // Replaces the drives on offer without a drive change. The drive with root `keepRoot` stays chosen, kept in
    // the list while its volume is away so that the value shown does not jump; with no root, none is chosen.
    // `keepRoot` is a copy: callers pass a root of the list being replaced.
    void replaceDrives(const QList<DriveEntry> &drives, QString keepRoot);

private:
    QList<DriveEntry> drives_;
    int driveIndex_ = -1;
    QString dir_;
    QString file_;
    QString home_;
    QHash<QString, QString> currentFolders_;
};
