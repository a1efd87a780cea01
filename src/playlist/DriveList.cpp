/*
 * Free functions over a drive list: building it from mounted roots, naming each entry, and mapping
 * a text or a path back to an entry. The indices returned are positions in the list passed in, so
 * they hold only for that list.
 */
#include "playlist/DriveList.h"

#include <QStorageInfo>

#include <algorithm>

namespace drivelist
{

QString driveText(const DriveEntry &drive)
{
    return drive.label.isEmpty() ? drive.root : drive.root + QStringLiteral(" [") + drive.label + u']';
}

int findDrive(const QList<DriveEntry> &drives, const QString &text)
{
    // The exact shown text is tried first, before any root match.
    for (qsizetype i = 0; i < drives.size(); ++i) {
        if (driveText(drives.at(i)) == text)
            return int(i);
    }
    for (qsizetype i = 0; i < drives.size(); ++i) {
        if (drives.at(i).root == text)
            return int(i);
    }
    // The last " [" splits the text, so a stored "/mnt/usb [OLD]" still finds "/mnt/usb" after the
    // volume is relabelled; `open > 0` keeps a root before the bracket.
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ["));
    if (open > 0 && text.endsWith(u']')) {
        const QString root = text.left(open);
        for (qsizetype i = 0; i < drives.size(); ++i) {
            if (drives.at(i).root == root)
                return int(i);
        }
    }
    return -1;
}

int driveOfPath(const QList<DriveEntry> &drives, const QString &path)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const QString &root = drives.at(i).root;
        // A root ending in "/" holds any path starting with it ("/" holds "/home"); any other root
        // needs an exact match or a "/" after it, so "/mnt/usb" does not hold "/mnt/usbkey".
        const bool holds = root.endsWith(u'/') ? path.startsWith(root) || path == root.chopped(1)
                                               : path == root || path.startsWith(root + u'/');
        // The strict comparison keeps the first of two roots of equal length.
        if (holds && root.size() > bestLength) {
            best = int(i);
            bestLength = root.size();
        }
    }
    return best;
}

QString firstCurrentFolder(const QString &root, const QString &homeFolder)
{
    return root == QLatin1String("/") ? homeFolder : root;
}

QList<DriveEntry> drivesForRoots(const QStringList &roots)
{
    QList<DriveEntry> drives;
    QStringList all = roots;
    // "/" is a prefix of every absolute root, so after sorting it comes first.
    if (!all.contains(QStringLiteral("/")))
        all.prepend(QStringLiteral("/"));
    all.removeDuplicates();
    std::sort(all.begin(), all.end());
    for (const QString &root : all)
        drives.append({root, QStorageInfo(root).name()});
    return drives;
}

} // namespace drivelist
