#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The directory panel's drive list: the mounted volumes, each shown as its root folder followed by its label.
struct DriveEntry {
    QString root;  // "/", "/media/ann/STICK"
    QString label; // the volume's name; may be empty
};

namespace drivelist
{

// What the list shows for a volume and what the panel reports as its drive: "/media/ann/STICK [STICK]", or the
// root alone when the volume has no label.
QString driveText(const DriveEntry &drive);

// The drive a stored or typed text names: the entry shown exactly so, else the entry whose root the text is,
// else the entry whose root is the text without a trailing " [label]". -1 when no entry fits.
int findDrive(const QList<DriveEntry> &drives, const QString &text);

// The drive that holds a folder: the entry with the longest root that is the folder or one of its parents.
// -1 when none does.
int driveOfPath(const QList<DriveEntry> &drives, const QString &path);

// The folder a volume shows when it is first chosen in a run: its root, except that the root of the whole
// system opens on the user's home folder.
QString firstCurrentFolder(const QString &root, const QString &homeFolder);

// The volumes with their labels, sorted by root, with the system root "/" always among them so that every folder
// belongs to some drive.
QList<DriveEntry> drivesForRoots(const QStringList &roots);

} // namespace drivelist
