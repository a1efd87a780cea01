#include "playlist/FolderListing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

QStringList matchingFiles(const QString &folder, const QString &pattern)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : files) {
        if (!name.startsWith(u'.') && matchesFilePattern(name, pattern))
            names.append(name);
    }
    sortNames(names);
    return names;
}

QStringList subfolders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &name) { return name.startsWith(u'.'); }),
                names.end());
    sortNames(names);
    return names;
}

bool isEnterableFolder(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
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
