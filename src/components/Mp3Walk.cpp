#include "components/Mp3Walk.h"

#include "components/DriveSearch.h"
#include "components/UniqueFd.h"
#include "core/FileName.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drivesearch
{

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

struct Folder;

// One way to a folder: a root, or a name met in the listing of a folder. Several ways can lead to the same folder
// (overlapping roots, bind mounts); it is listed once, through whichever way a walker took first, and the order
// the paths are put together in decides which way counts.
struct Way {
    enum class End : unsigned char {
        NotTaken,    // the walk stopped before it got here
        Closed,      // could not be opened (gone, no permission, no longer a folder)
        OtherVolume, // another file system is mounted here: a root of its own
        Open,
    };
    // The subfolder's name, or a root's path without its trailing "/".
    std::string name;
    End end = End::NotTaken;
    const Folder *folder = nullptr; // when Open
};

struct Folder {
    FolderId id{};
    // Whether the files in it can be opened; asked only of a folder that holds MP3 files. A folder that cannot be
    // searched has no subfolder that can be opened either, so the walk passes those over by itself.
    bool searchable = true;
    // The names of its MP3 files in listing order, each ended by a NUL.
    std::string mp3Names;
    // In listing order.
    std::vector<Way> subfolders;
};

// Lists the folders under the roots with several threads and keeps what each holds.
class Listing
{
public:
    explicit Listing(const std::atomic<bool> &stop) : stop_(stop) {}

    void run(std::vector<Way> &roots, int walkers)
    {
        for (Way &root : roots)
            jobs_.push_back({&root, root.name, 0, true});
        std::vector<std::thread> helpers;
        for (int i = 1; i < walkers; ++i) {
            try {
                helpers.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                break; // no thread to be had: fewer walkers do the same work
            }
        }
        work();
        for (std::thread &helper : helpers)
            helper.join();
    }

private:
    struct Job {
        Way *way;
        std::string path;
        dev_t volume; // of the root; a subfolder on another volume is not entered
        bool root;
    };

    void work()
    {
        std::vector<char> buffer(64 * 1024);
        std::vector<Job> found;
        std::unique_lock lock(mutex_);
        while (true) {
            ready_.wait(lock, [this] { return !jobs_.empty() || busy_ == 0 || stop_.load(); });
            if (jobs_.empty() || stop_.load())
                break;
            Job job = std::move(jobs_.back());
            jobs_.pop_back();
            ++busy_;
            lock.unlock();
            take(job, buffer, found);
            lock.lock();
            --busy_;
            for (Job &next : found)
                jobs_.push_back(std::move(next));
            if (!found.empty() || busy_ == 0)
                ready_.notify_all();
            found.clear();
        }
        ready_.notify_all();
    }

    // Follows one way: opens what it leads to, and lists the folder when this is the first way there.
    void take(const Job &job, std::vector<char> &buffer, std::vector<Job> &found)
    {
        // A root is opened even when it is itself a link (a volume mounted through one); nothing below is, and
        // O_NOFOLLOW also keeps out a folder swapped for a link since it was listed.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (job.root ? 0 : O_NOFOLLOW);
        const UniqueFd fd(::open(job.path.empty() ? "/" : job.path.c_str(), flags));
        struct stat info;
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
            job.way->end = Way::End::Closed;
            return;
        }
        const dev_t volume = job.root ? info.st_dev : job.volume;
        if (info.st_dev != volume) {
            job.way->end = Way::End::OtherVolume;
            return;
        }
        Folder *folder = nullptr;
        const bool first = claim({info.st_dev, info.st_ino}, folder);
        job.way->folder = folder;
        job.way->end = Way::End::Open;
        if (!first)
            return;
        list(fd.get(), *folder, buffer);
        if (!folder->mp3Names.empty())
            folder->searchable = ::faccessat(fd.get(), ".", X_OK, AT_EACCESS) == 0;
        for (Way &subfolder : folder->subfolders)
            found.push_back({&subfolder, job.path + '/' + subfolder.name, volume, false});
    }

    bool claim(const FolderId &id, Folder *&folder)
    {
        const std::lock_guard lock(mutex_);
        auto [at, added] = claimed_.try_emplace(id, nullptr);
        if (added) {
            folders_.push_back(std::make_unique<Folder>());
            folders_.back()->id = id;
            at->second = folders_.back().get();
        }
        folder = at->second;
        return added;
    }

    // The entries come straight from the kernel in large batches: no stream to set up per folder, and most of
    // them need only their type and the end of their name looked at.
    void list(int fd, Folder &folder, std::vector<char> &buffer)
    {
        while (true) {
            const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
            if (got <= 0)
                return; // the end, or a folder that fails half-way: what was listed stays
            for (ssize_t at = 0; at < got;) {
                if (stop_.load(std::memory_order_relaxed))
                    return;
                const auto *entry = reinterpret_cast<const dirent64 *>(buffer.data() + at);
                at += entry->d_reclen;
                const char *name = entry->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                unsigned char type = entry->d_type;
                if (type == DT_UNKNOWN) {
                    struct stat info;
                    if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
                }
                if (type == DT_REG && hasMp3Extension(name)) {
                    folder.mp3Names.append(name);
                    folder.mp3Names.push_back('\0');
                } else if (type == DT_DIR) {
                    folder.subfolders.push_back({name, Way::End::NotTaken, nullptr});
                }
            }
        }
    }

    const std::atomic<bool> &stop_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Job> jobs_;
    int busy_ = 0;
    std::unordered_map<FolderId, Folder *, FolderIdHash> claimed_;
    std::vector<std::unique_ptr<Folder>> folders_;
};

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Puts the paths together as one walk would meet them: a folder's files in listing order, then its subfolders,
// the last listed first, each whole before the next; roots in their order. The first way to a folder in that
// order is the one that counts; a folder met again is passed over, and so is a subfolder that cannot be searched.
void collect(const std::vector<Way> &roots, QStringList &found)
{
    std::unordered_set<FolderId, FolderIdHash> visited;
    struct Pending {
        const Way *way;
        std::string path;
    };
    std::vector<Pending> pending;
    std::string file;
    const auto enter = [&](const Folder &folder, const std::string &path) {
        file = path;
        file.push_back('/');
        const std::size_t stem = file.size();
        // Most names are ASCII, which reads the same as Latin-1 and needs no look at each character.
        const bool asciiFolder = IsAscii(file);
        for (std::size_t at = 0; at < folder.mp3Names.size();) {
            const std::size_t end = folder.mp3Names.find('\0', at);
            file.resize(stem);
            file.append(folder.mp3Names, at, end - at);
            const QByteArrayView bytes(file.data(), qsizetype(file.size()));
            if (asciiFolder && IsAscii(bytes.sliced(qsizetype(stem))))
                found.append(QString::fromLatin1(bytes));
            else
                found.append(filename::decode(bytes));
            at = end + 1;
        }
        for (const Way &subfolder : folder.subfolders)
            pending.push_back({&subfolder, path + '/' + subfolder.name});
    };
    for (const Way &root : roots) {
        if (root.end != Way::End::Open || !visited.insert(root.folder->id).second)
            continue;
        enter(*root.folder, root.name);
        while (!pending.empty()) {
            const Pending next = std::move(pending.back());
            pending.pop_back();
            const Way &way = *next.way;
            if (way.end != Way::End::Open || !visited.insert(way.folder->id).second || !way.folder->searchable)
                continue;
            enter(*way.folder, next.path);
        }
    }
}

} // namespace

void findMp3Files(const QStringList &roots, const std::atomic<bool> &stop, QStringList &found, int walkers)
{
    std::vector<Way> ways;
    ways.reserve(roots.size());
    for (const QString &root : roots) {
        std::string path = filename::encode(root).toStdString();
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (path.empty())
            continue;
        if (path == "/")
            path.clear(); // children join as "/name"
        ways.push_back({std::move(path), Way::End::NotTaken, nullptr});
    }
    // The listing holds the folders the ways lead to until the paths are put together.
    Listing listing(stop);
    listing.run(ways, std::max(1, walkers));
    collect(ways, found);
}

} // namespace drivesearch
