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
#include <QTemporaryFile>
#include <QThread>

#include <cstdio>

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

QString HiveStorage::asidePath(int age) const
{
    const QString newest = filePath_ + QStringLiteral(".bad");
    return age == 0 ? newest : newest + u'.' + QString::number(age);
}

// Copies the damaged file beside itself as the newest kept copy, unless that copy already holds the same bytes.
// The copy is whole and on the disk before any older copy moves, so a failure on the way (a full disk) loses none
// of them. Called with the lock held, so two copies of the program never shift the kept files at once.
bool HiveStorage::keepAside() const
{
    QFile damaged(filePath_);
    if (!damaged.open(QIODevice::ReadOnly))
        return false;
    {
        QFile newest(asidePath());
        if (newest.open(QIODevice::ReadOnly) && sameContent(damaged, newest))
            return true;
    }
    if (!damaged.seek(0))
        return false;
    QTemporaryFile copy(asidePath() + QStringLiteral("-XXXXXX"));
    if (!copy.open())
        return false;
    while (!damaged.atEnd()) {
        const QByteArray chunk = damaged.read(64 * 1024);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            return false;
    }
    if (!copy.flush() || ::fsync(copy.handle()) != 0 || !makeRoomForNewest())
        return false;
    copy.setAutoRemove(false);
    if (!copy.rename(asidePath())) {
        copy.remove();
        return false;
    }
    return true;
}

// Moves each kept copy one age older, the oldest giving way to the one before it, so that the newest name is free.
bool HiveStorage::makeRoomForNewest() const
{
    for (int age = KeptDamagedFiles - 2; age >= 0; --age) {
        const QString from = asidePath(age);
        const QFileInfo kept(from);
        if (!kept.exists() && !kept.isSymLink())
            continue;
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(asidePath(age + 1)).constData()) != 0)
            return false;
    }
    return true;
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

// What a read that found no damage tells its caller: a missing file is an empty store.
qint32 HiveStorage::statusOf(Found found)
{
    return found == Found::Unreadable ? status::CantRead : status::Success;
}

qint32 HiveStorage::load(HiveContent &content) const
{
    const Found found = read(content);
    return found == Found::Damaged ? keepDamagedAside(content) : statusOf(found);
}

// Keeps the damaged file aside under the lock. Another copy of the program may have kept and replaced it since
// it was read: the file is read again under the lock, and only a file that is still damaged is kept.
qint32 HiveStorage::keepDamagedAside(HiveContent &content) const
{
    QLockFile lock(lockPath());
    if (acquire(lock)) {
        const Found found = read(content);
        if (found != Found::Damaged)
            return statusOf(found);
    }
    content = HiveContent();
    if (lock.isLocked() && keepAside())
        qCWarning(lcSettings) << "the settings file" << filePath_ << "cannot be parsed; kept aside as" << asidePath();
    else
        qCWarning(lcSettings) << "the settings file" << filePath_ << "cannot be parsed nor kept aside";
    return status::Success;
}

qint32 HiveStorage::update(const std::function<qint32(HiveContent &)> &change) const
{
    // No file: no home folder was found for the settings (a relative path would land in the current folder).
    if (filePath_.isEmpty() || !QDir().mkpath(QFileInfo(filePath_).absolutePath()))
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
