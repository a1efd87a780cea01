/*
 * Works out where the settings file lives and whether it can be written. DefaultFile uses
 * XDG_CONFIG_HOME when it is absolute, and otherwise the home folder plus ".config". The home
 * folder comes from HOME or the password database, and the result is empty when there is none.
 * Writable checks an existing path directly; otherwise it climbs to the nearest existing ancestor,
 * under which the missing folders would be made.
 */
#include "settings/SettingsPlace.h"

#include "settings/SettingsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace settingsplace
{

namespace
{

QString homeFromPasswordDatabase()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when it has no suggestion, and 4096 bytes are then tried first.
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 4096);
    passwd entry = {};
    passwd *found = nullptr;
    // ERANGE means the buffer is too small, so it is doubled up to 1 MiB; any other failure, or no
    // entry for the user, leaves found null.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir)
        return {};
    const QString home = QFile::decodeName(found->pw_dir);
    // A relative home from the database is treated as none.
    return QDir::isAbsolutePath(home) ? home : QString();
}

} // namespace

QString UserHome()
{
    const QString home = qEnvironmentVariable("HOME");
    // An unset or empty HOME is not absolute and falls through to the database.
    if (QDir::isAbsolutePath(home))
        return home;
    const QString fromDatabase = homeFromPasswordDatabase();
    if (fromDatabase.isEmpty())
        qCWarning(lcSettings) << "no home folder: HOME is not set and the password database has none for the user";
    else
        qCInfo(lcSettings) << "HOME is not set; the user's home folder is" << fromDatabase;
    return fromDatabase;
}

QString DefaultFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        const QString home = UserHome();
        if (home.isEmpty())
            return {};
        config = home + QStringLiteral("/.config");
    }
    // With HOME=/home/u and no XDG_CONFIG_HOME, this gives /home/u/.config/velloro/settings.reg.
    return config + QStringLiteral("/velloro/settings.reg");
}

bool Writable(const QString &file)
{
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    if (info.exists())
        return info.isFile() && info.isWritable();
    QString nearest = info.absolutePath();
    while (!QFileInfo::exists(nearest)) {
        const QString parent = QFileInfo(nearest).path();
        // At the top of the tree a folder's path is itself, so the climb ends there with false
        // when even that does not exist.
        if (parent == nearest)
            return false;
        nearest = parent;
    }
    // The nearest thing that exists may be a file, under which no folder can be made.
    return QFileInfo(nearest).isDir() && ::access(QFile::encodeName(nearest).constData(), W_OK | X_OK) == 0;
}

} // namespace settingsplace
