#include "components/ConversionOutput.h"

#include "components/PartialFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Renames from to to unless something is under to already (errno EEXIST then). A file system that has no rename
// of that kind (some network and FUSE ones) gets a look before the rename, which leaves a moment between the two.
bool renameKeepingExisting(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    struct stat existing = {};
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.constData(), to.constData()) == 0;
}

} // namespace

ConversionOutput::~ConversionOutput()
{
    discard();
}

bool ConversionOutput::create(const QString &target, QString &error)
{
    discard();
    const QFileInfo info(target);
    const QString folder = info.path();
    partialfiles::RemoveStale(target);
    // A few names in case another conversion's file holds one; a clash is otherwise unheard of.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The target's name (cut, so that a long one leaves room for the rest in the system's 255 bytes), then a
        // random tag. Joined, not substituted: a "%1" in a file name stays as it is.
        const QString tag = QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
        const QString path = folder + QLatin1Char('/') + partialfiles::Prefix(target) + tag + QStringLiteral(".part");
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 && !partialfiles::Hold(fd, path)) {
            ::close(fd);
            continue;
        }
        if (fd >= 0) {
            fd_ = UniqueFd(fd);
            target_ = target;
            temporaryPath_ = path;
            return true;
        }
        if (errno != EEXIST) {
            error = QStringLiteral("Cannot write in %1: %2").arg(folder, systemError(errno));
            return false;
        }
    }
    error = QStringLiteral("Cannot find a free temporary name in %1").arg(folder);
    return false;
}

bool ConversionOutput::commit(QString &error, bool replaceExisting)
{
    if (temporaryPath_.isEmpty()) {
        error = QStringLiteral("Nothing was written");
        return false;
    }
    // close() is where some file systems (network shares, quotas) report a write that did not land.
    const int fd = fd_.release();
    if (fd >= 0 && ::close(fd) != 0) {
        error = QStringLiteral("Cannot finish %1: %2").arg(target_, systemError(errno));
        discard();
        return false;
    }
    const QByteArray from = QFile::encodeName(temporaryPath_);
    const QByteArray to = QFile::encodeName(target_);
    if (!replaceExisting && !renameKeepingExisting(from, to)) {
        error = errno == EEXIST ? QStringLiteral("%1 appeared while the job ran; it is kept").arg(target_)
                                : QStringLiteral("Cannot write %1: %2").arg(target_, systemError(errno));
        discard();
        return false;
    }
    if (replaceExisting && std::rename(from.constData(), to.constData()) != 0) {
        error = QStringLiteral("Cannot write %1: %2").arg(target_, systemError(errno));
        discard();
        return false;
    }
    temporaryPath_.clear();
    return true;
}

void ConversionOutput::discard()
{
    fd_.reset();
    if (!temporaryPath_.isEmpty())
        ::unlink(QFile::encodeName(temporaryPath_).constData());
    temporaryPath_.clear();
}
