#include "components/PartialFiles.h"

#include "components/ConversionRunner.h"
#include "components/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace partialfiles
{

namespace
{

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the open file.
bool stillNamed(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           sameFile(open, named);
}

} // namespace

QString Prefix(const QString &target)
{
    return QLatin1Char('.') + QFileInfo(target).fileName().left(40) + QLatin1Char('.');
}

bool IsPartialOf(const QString &fileName, const QString &target)
{
    const QString prefix = Prefix(target);
    const QLatin1String suffix(".part");
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix) || fileName.size() <= prefix.size() + suffix.size())
        return false;
    const QStringView tag = QStringView(fileName).mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    for (const QChar c : tag) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

bool Hold(int fd, const QString &path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return stillNamed(fd, path);
    // A file system without locks: the file is written unheld, and no clean-up there removes it while it is.
    return errno != EWOULDBLOCK;
}

int RemoveStale(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList candidates =
        folder.entryList({Prefix(target) + QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString &name : candidates) {
        if (!IsPartialOf(name, target))
            continue;
        const QString path = folder.filePath(name);
        // O_NOFOLLOW: a link of that name is not a partial file, and the file it leads to is not ours to remove.
        UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status = {};
        if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        // Held: a conversion writes it now. The lock is kept until the name is gone, so that no conversion takes
        // the file meanwhile.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(file.get(), path))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) == 0) {
            ++removed;
            qCInfo(lcConversion).noquote() << "removed the partial file" << path << "that an earlier conversion left";
        }
    }
    return removed;
}

} // namespace partialfiles
