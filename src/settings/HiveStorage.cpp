#include "settings/HiveStorage.h"

#include "settings/HiveFile.h"
#include "settings/SettingsLog.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <unistd.h>

namespace registry
{

namespace
{

// A writer holds the lock only for one read and one replace, a few milliseconds. Waiting this long means the
// holder hangs; the write then fails like any other.
constexpr int LockWaitMs = 10000;

// A writer that died between creating the lock file and writing its id into it leaves the file empty, and QLockFile,
// which learns from that id that the owner is gone, would then wait out its stale time of 30 s. Removing such a file
// cannot break a live lock: QLockFile keeps an flock on the file while it holds it, and its removal needs that flock.
void removeOrphanedEmptyLock(QLockFile &lock)
{
    const QFileInfo info(lock.fileName());
    if (info.exists() && info.size() == 0 && info.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
        lock.removeStaleLockFile();
}

// Polls in short random steps rather than with QLockFile's doubling back-off, since a holder is done within
// milliseconds.
bool acquire(QLockFile &lock)
{
    QDeadlineTimer deadline(LockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        removeOrphanedEmptyLock(lock);
        QThread::usleep(500 + QRandomGenerator::global()->bounded(2500));
    }
    return true;
}

bool sameContent(QFile &a, QFile &b)
{
    if (a.size() != b.size())
        return false;
    constexpr qint64 Chunk = 64 * 1024;
    while (!a.atEnd()) {
        const QByteArray left = a.read(Chunk);
        if (left.isEmpty() || left != b.read(Chunk))
            return false;
    }
    return true;
}

// QSaveFile's commit renames; the data must be on the disk before the name points at it.
bool commitDurably(QSaveFile &out)
{
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

HiveStorage::HiveStorage(QString filePath) : filePath_(std::move(filePath)) {}

HiveStorage::Found HiveStorage::read(HiveContent &content) const
{
    content = HiveContent();
    const QFileInfo info(filePath_);
    if (!info.exists())
        return Found::Missing;
    // A folder, a device or a pipe is never taken for the hive, nor replaced by one.
    if (!info.isFile())
        return Found::Unreadable;
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        return Found::Unreadable;
    // In pieces, so that a file that never ends (a device, a runaway writer) stops one piece past the limit.
    QByteArray bytes;
    while (!file.atEnd() && bytes.size() <= MaxHiveFileBytes) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return Found::Unreadable;
    std::optional<HiveContent> parsed = parseHive(bytes);
    if (!parsed)
        return Found::Damaged;
    content = std::move(*parsed);
    return Found::Hive;
}

// Copies the damaged file beside itself, unless the copy there already holds the same bytes.
bool HiveStorage::keepAside() const
{
    QFile damaged(filePath_);
    if (!damaged.open(QIODevice::ReadOnly))
        return false;
    {
        QFile earlier(asidePath());
        if (earlier.open(QIODevice::ReadOnly) && sameContent(damaged, earlier))
            return true;
    }
    if (!damaged.seek(0))
        return false;
    QSaveFile aside(asidePath());
    if (!aside.open(QIODevice::WriteOnly))
        return false;
    while (!damaged.atEnd()) {
        const QByteArray chunk = damaged.read(64 * 1024);
        if (chunk.isEmpty() || aside.write(chunk) != chunk.size()) {
            aside.cancelWriting();
            return false;
        }
    }
    return commitDurably(aside);
}

bool HiveStorage::replaceWith(const QByteArray &bytes) const
{
    QSaveFile out(filePath_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return commitDurably(out);
}

qint32 HiveStorage::load(HiveContent &content) const
{
    switch (read(content)) {
    case Found::Hive:
    case Found::Missing:
        return status::Success;
    case Found::Unreadable:
        return status::CantRead;
    case Found::Damaged:
        if (keepAside())
            qCWarning(lcSettings) << "the settings file" << filePath_ << "cannot be parsed; kept aside as"
                                  << asidePath();
        else
            qCWarning(lcSettings) << "the settings file" << filePath_ << "cannot be parsed nor kept aside";
        return status::Success;
    }
    return status::Success;
}

qint32 HiveStorage::update(const std::function<qint32(HiveContent &)> &change) const
{
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()))
        return status::CantWrite;
    QLockFile lock(lockPath());
    if (!acquire(lock))
        return status::CantWrite;

    HiveContent content;
    const Found found = read(content);
    if (found == Found::Unreadable || (found == Found::Damaged && !keepAside()))
        return status::CantWrite;
    if (const qint32 status = change(content); status != status::Success)
        return status;
    const QByteArray bytes = formatHive(content);
    if (bytes.size() > MaxHiveFileBytes)
        return status::OutOfMemory;
    return replaceWith(bytes) ? status::Success : status::CantWrite;
}

} // namespace registry
