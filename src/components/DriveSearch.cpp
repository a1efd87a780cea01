#include "components/DriveSearch.h"

#include "components/Mp3Walk.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <thread>

namespace drivesearch
{

bool isSearchableFileSystem(const QByteArray &type)
{
    // Kernel views, memory-backed folders and read-only package images hold no music of the user's.
    static const QByteArrayList pseudo = {
        "autofs",   "binfmt_misc", "bpf",        "cgroup",    "cgroup2",  "configfs", "debugfs", "devfs",   "devpts",
        "devtmpfs", "efivarfs",    "fusectl",    "hugetlbfs", "mqueue",   "nfsd",     "nsfs",    "proc",    "pstore",
        "ramfs",    "rpc_pipefs",  "securityfs", "selinuxfs", "squashfs", "sysfs",    "tmpfs",   "tracefs", "usbfs"};
    // Shares reached over a network or a remote protocol: slow to walk and not the machine's own drives.
    static const QByteArrayList remote = {"9p",     "afs",   "ceph", "cifs", "coda", "davfs", "glusterfs",
                                          "lustre", "ncpfs", "nfs",  "nfs4", "smb3", "smbfs", "sshfs"};
    if (type.isEmpty() || pseudo.contains(type) || remote.contains(type))
        return false;
    // FUSE without a block device behind it (sshfs, rclone, gvfs, ...) is a view of something elsewhere;
    // "fuseblk" (ntfs-3g, exFAT) is a real disk.
    return type != "fuse" && !type.startsWith("fuse.");
}

bool hasMp3Extension(const char *name)
{
    const std::size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char *tail = name + length - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'm' && (tail[2] | 0x20) == 'p' && tail[3] == '3';
}

} // namespace drivesearch

namespace
{

// A second thread lists folders while the first waits on the disk; more would crowd the user's other work.
int Walkers()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 2);
}

} // namespace

DriveSearch::DriveSearch(QObject *parent) : QObject(parent), work_(this) {}

DriveSearch::~DriveSearch() = default;

void DriveSearch::start()
{
    // What an earlier search still has to report would land on this one.
    work_.drop();
    running_ = true;
    const QStringList roots = roots_.isEmpty() ? mountedLocalRoots() : roots_;
    work_.start([this, roots](BackgroundWork::Task &task) {
        QStringList found;
        drivesearch::findMp3Files(roots, task.cancelFlag(), found, Walkers());
        task.post([this, found] {
            running_ = false;
            emit finished(found);
        });
    });
}

void DriveSearch::stop()
{
    work_.cancel();
}

bool DriveSearch::isRunning() const
{
    return running_;
}

void DriveSearch::setRoots(const QStringList &roots)
{
    roots_ = roots;
}

QStringList DriveSearch::roots() const
{
    return roots_;
}

QStringList DriveSearch::mountedLocalRoots()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || !drivesearch::isSearchableFileSystem(volume.fileSystemType()))
            continue;
        const QString root = volume.rootPath();
        // Files bind-mounted over single paths (container set-ups do this) are not volumes to walk.
        if (!roots.contains(root) && QFileInfo(root).isDir())
            roots.append(root);
    }
    return roots;
}
