#pragma once

#include "settings/HiveContent.h"

#include <QString>

#include <functional>

// The hive file on disk. Reads take the file as it is at that moment; writes re-read it and replace it whole under
// a lock file, so two running copies of the program never lose each other's values and a crash never leaves a
// half-written file. A file that is not a hive is read as empty, but is first kept aside next to it, and no write
// replaces it until that copy is made.
//
// Each damaged file is kept: the newest as "settings.reg.bad", the ones before it as "settings.reg.bad.1" (the
// next newest) up to "settings.reg.bad.4" (the oldest). A sixth damaged file drops the oldest copy, never the
// newest. The same damaged file read again is not copied again.
namespace registry
{

// How many damaged files are kept side by side.
inline constexpr int KeptDamagedFiles = 5;

class HiveStorage
{
public:
    explicit HiveStorage(QString filePath);

    const QString &filePath() const { return filePath_; }
    // Where a damaged file is kept: age 0 is the newest, KeptDamagedFiles - 1 the oldest.
    QString asidePath(int age = 0) const;
    QString lockPath() const { return filePath_ + QStringLiteral(".lock"); }

    // The hive as the file holds it now into `content`. A missing file, or one under a folder that cannot exist,
    // is an empty hive. Gives status::CantRead, and an empty hive, when the file exists but cannot be read.
    qint32 load(HiveContent &content) const;

    // Re-reads the file, lets `change` edit the hive, and writes the result back in place of the file. A change
    // that gives a status other than Success writes nothing and passes its status on. The folder is created when
    // it is missing. Gives status::CantWrite when the file cannot be locked, read, kept aside or replaced, and
    // status::OutOfMemory when the result would be too large to read back.
    qint32 update(const std::function<qint32(HiveContent &)> &change) const;

private:
    enum class Found { Hive, Missing, Unreadable, Damaged };
    Found read(HiveContent &content) const;
    static qint32 statusOf(Found found);
    bool keepAside() const;
    bool makeRoomForNewest() const;
    qint32 keepDamagedAside(HiveContent &content) const;
    bool replaceWith(const QByteArray &bytes) const;

    QString filePath_;
};

} // namespace registry
