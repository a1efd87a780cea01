#include "playlist/FileReplace.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of `bytes` at `offset`; false, with errno set, on a failure or a write that cannot go on.
bool WriteAllAt(int fd, QByteArrayView bytes, off_t offset)
{
    const char *from = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, from, static_cast<size_t>(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        from += written;
        left -= written;
        offset += written;
    }
    return true;
}

bool ReadAllAt(int fd, char *into, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, static_cast<size_t>(size), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        into += got;
        size -= got;
        offset += got;
    }
    return true;
}

// The open file in place. Every step before the first write leaves the old content as it was; a failed write
// puts back the bytes it covered and the old length.
bool OverwriteInPlace(int fd, QByteArrayView content, QString &error)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        error = SystemError(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = QStringLiteral("not a regular file");
        return false;
    }
    const off_t oldSize = status.st_size;
    const off_t newSize = content.size();
    // Room for the whole new content, taken before anything is overwritten. Where the file system cannot
    // reserve room, the C library writes the missing blocks itself, which fails just as early.
    if (newSize > 0) {
        const int reserved = ::posix_fallocate(fd, 0, newSize);
        if (reserved != 0) {
            // A reservation that failed part-way may have lengthened the file.
            if (::ftruncate(fd, oldSize) != 0) {
                error = SystemError(errno);
                return false;
            }
            error = QStringLiteral("no room for %1 bytes: %2").arg(newSize).arg(SystemError(reserved));
            return false;
        }
    }
    QByteArray covered(qsizetype(std::min(oldSize, newSize)), Qt::Uninitialized);
    const auto restore = [&] {
        WriteAllAt(fd, covered, 0);
        if (::ftruncate(fd, oldSize) == 0)
            ::fsync(fd);
    };
    if (!ReadAllAt(fd, covered.data(), covered.size(), 0)) {
        error = SystemError(errno);
        if (::ftruncate(fd, oldSize) != 0)
            error += QStringLiteral("; the old length could not be put back");
        return false;
    }
    if (!WriteAllAt(fd, content, 0) || (newSize < oldSize && ::ftruncate(fd, newSize) != 0) || ::fsync(fd) != 0) {
        error = SystemError(errno);
        restore();
        return false;
    }
    return true;
}

bool ReplaceInPlace(const QString &path, QByteArrayView content, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    bool made = false;
    int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        made = fd >= 0;
    }
    if (fd < 0) {
        error = SystemError(errno);
        return false;
    }
    const bool written = OverwriteInPlace(fd, content, error);
    // A written file has been flushed to the disk already; closing it can report nothing new.
    ::close(fd);
    if (!written && made)
        ::unlink(native.constData());
    return written;
}

} // namespace

bool ReplaceFileContent(const QString &path, QByteArrayView content, QString &error)
{
    QSaveFile file(path);
    // Unbuffered, so that a write that fails says so itself: commit() does not see a failure of the flush it
    // makes, nor of its own sync, and would rename a cut file over the old one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (file.write(content.data(), content.size()) != content.size()) {
            error = file.errorString();
            file.cancelWriting();
            return false;
        }
        if (::fsync(file.handle()) != 0) {
            error = SystemError(errno);
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    // No temporary file beside the old one: the only way left is in place.
    const QString temporaryError = file.errorString();
    if (!ReplaceInPlace(path, content, error)) {
        error = QStringLiteral("%1 (no temporary file either: %2)").arg(error, temporaryError);
        return false;
    }
    return true;
}
