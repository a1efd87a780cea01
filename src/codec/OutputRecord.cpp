/*
 * Records, by cleaned path, which outputs the jobs made and from which input. Each record holds a
 * stamp taken with lstat. noteMade must follow a job that succeeded; claimOn later compares the
 * file under the name against that record.
 */
#include "codec/OutputRecord.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace
{

QString key(const QString &path)
{
    return QDir::cleanPath(path);
}

// What is under the name itself: a link there is what a job's rename would replace, whatever it points to.
bool look(const QString &path, struct stat &status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

OutputRecord::Stamp OutputRecord::stampOf(const struct stat &status)
{
    return Stamp{status.st_dev, status.st_ino, status.st_size,
                 qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

OutputRecord::Claim OutputRecord::claimOn(const QString &input, const QString &output) const
{
    struct stat status = {};
    // A name lstat cannot read counts as free, and so does a directory.
    if (!look(output, status) || S_ISDIR(status.st_mode))
        return Claim::Free;
    const auto made = made_.constFind(key(output));
    // Own needs three things: a record, the same cleaned input, and an unchanged stamp.
    const bool own = made != made_.cend() && made->input == key(input) && made->stamp == stampOf(status);
    return own ? Claim::Own : Claim::Another;
}

void OutputRecord::noteMade(const QString &input, const QString &output)
{
    struct stat status = {};
    if (look(output, status))
        made_.insert(key(output), Made{key(input), stampOf(status)});
}
