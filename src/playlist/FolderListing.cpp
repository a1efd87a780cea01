#include "playlist/FolderListing.h"

#include "core/FileName.h"

#include <QDir>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folderlisting
{

bool matchesFilePattern(QStringView name, QStringView pattern)
{
    // Greedy match with one point to return to: the last "*" seen and where its run ended so far.
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype runEnd = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            runEnd = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++runEnd;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void sortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

namespace
{

enum class EntryKind { File, Folder };

// Whether a folder entry is of the kind; a link counts as what it leads to.
bool isOfKind(DIR *listing, const dirent &entry, EntryKind kind)
{
    const unsigned char type = kind == EntryKind::File ? DT_REG : DT_DIR;
    if (entry.d_type == type)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status = {};
    if (::fstatat(::dirfd(listing), entry.d_name, &status, 0) != 0)
        return false;
    return kind == EntryKind::File ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode);
}

// The names of the entries of a folder that are of the kind and that `take` takes, hidden ones (a leading ".")
// left out, in list order. The names are read as bytes and held as FileName.h holds them.
template <typename Take> QStringList entriesOf(const QString &folder, EntryKind kind, Take &&take)
{
    QStringList names;
    DIR *listing = ::opendir(filename::encode(folder).constData());
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = filename::decode(entry->d_name);
        if (take(name) && isOfKind(listing, *entry, kind))
            names.append(name);
    }
    ::closedir(listing);
    sortNames(names);
    return names;
}

} // namespace

QStringList matchingFiles(const QString &folder, const QString &pattern)
{
    return entriesOf(folder, EntryKind::File,
                     [&pattern](const QString &name) { return matchesFilePattern(name, pattern); });
}

QStringList subfolders(const QString &folder)
{
    return entriesOf(folder, EntryKind::Folder, [](const QString &) { return true; });
}

bool isEnterableFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = filename::encode(path);
    struct stat status = {};
    return ::stat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(native.constData(), R_OK | X_OK) == 0;
}

Kind kindOf(const QString &path)
{
    struct stat status = {};
    if (path.isEmpty() || ::stat(filename::encode(path).constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISDIR(status.st_mode))
        return Kind::Folder;
    return S_ISREG(status.st_mode) ? Kind::File : Kind::Other;
}

QString cleanFolderPath(const QString &path)
{
    if (!path.startsWith(u'/'))
        return {};
    return QDir::cleanPath(path);
}

QStringList folderChain(const QString &cleanPath)
{
    QStringList chain{QStringLiteral("/")};
    qsizetype slash = 0;
    while ((slash = cleanPath.indexOf(u'/', slash + 1)) > 0)
        chain.append(cleanPath.left(slash));
    if (cleanPath.size() > 1)
        chain.append(cleanPath);
    return chain;
}

QString songPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

} // namespace folderlisting
