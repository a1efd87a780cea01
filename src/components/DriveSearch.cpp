#include "components/DriveSearch.h"

#include "core/FileName.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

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

namespace
{

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId &) const = default;
};

struct FolderIdHash {
    std::size_t operator()(const FolderId &id) const noexcept
    {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 0x9e3779b97f4a7c15ULL ^
                                          static_cast<std::uint64_t>(id.device));
    }
};

class Walker
{
public:
    Walker(const std::atomic<bool> &stop, QStringList &found) : stop_(stop), found_(found) {}

    void walkRoot(const QString &root)
    {
        std::string base = filename::encode(root).toStdString();
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        if (base.empty())
            return;
        // A root is opened even when it is itself a link (a volume mounted through one); nothing below is.
        const int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info;
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            return;
        }
        device_ = info.st_dev;
        if (base == "/")
            base.clear(); // children join as "/name"
        if (!firstVisit(info)) {
            ::close(fd);
            return;
        }
        readFolder(fd, base);
        while (!pending_.empty() && !stop_.load(std::memory_order_relaxed)) {
            const std::string path = std::move(pending_.back());
            pending_.pop_back();
            enterFolder(path);
        }
        pending_.clear();
    }

private:
    bool firstVisit(const struct stat &info) { return visited_.insert({info.st_dev, info.st_ino}).second; }

    void enterFolder(const std::string &path)
    {
        // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered either.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return; // unreadable, or gone
        struct stat info;
        if (::fstat(fd, &info) != 0 || info.st_dev != device_ || !firstVisit(info)) {
            ::close(fd); // another file system mounted here (a root of its own), or walked already
            return;
        }
        // A folder whose names can be listed but which may not be entered holds files nobody here can play.
        if (::faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
            ::close(fd);
            return;
        }
        readFolder(fd, path);
    }

    // Takes ownership of fd.
    void readFolder(int fd, const std::string &path)
    {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        std::string child = path;
        child.push_back('/');
        const std::size_t stem = child.size();
        while (const dirent *entry = ::readdir(dir)) {
            if (stop_.load(std::memory_order_relaxed))
                break;
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat info;
                if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
            }
            if (type == DT_REG && hasMp3Extension(name)) {
                child.resize(stem);
                child.append(name);
                found_.append(filename::decode(QByteArrayView(child.data(), qsizetype(child.size()))));
            } else if (type == DT_DIR) {
                child.resize(stem);
                child.append(name);
                pending_.push_back(child);
            }
        }
        ::closedir(dir);
    }

    const std::atomic<bool> &stop_;
    QStringList &found_;
    dev_t device_ = 0;
    std::vector<std::string> pending_;
    std::unordered_set<FolderId, FolderIdHash> visited_;
};

} // namespace

void findMp3Files(const QStringList &roots, const std::atomic<bool> &stop, QStringList &found)
{
    Walker walker(stop, found);
    for (const QString &root : roots) {
        if (stop.load(std::memory_order_relaxed))
            return;
        walker.walkRoot(root);
    }
}

} // namespace drivesearch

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
        drivesearch::findMp3Files(roots, task.cancelFlag(), found);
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
