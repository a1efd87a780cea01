#include "components/SongTags.h"

#include "components/LazyLibrary.h"
#include "components/TagReader.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char *ModuleFile = "libvelloro_tagreader.so";

// Where the tag reader is looked for: beside the running program, where it is installed, and then in the folder
// it was built in, where the program, its tests and its benchmarks find it when they run from the build tree. The
// build folder is taken only by a program that runs from inside that build tree: an installed program never loads
// code from a path that existed on the machine it was built on.
std::vector<std::string> modulePaths()
{
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    std::vector<std::string> paths;
    if (programFolder.isEmpty())
        return paths;
    paths.push_back(QFile::encodeName(programFolder).toStdString() + '/' + ModuleFile);
    const QString buildTree = QFileInfo(QStringLiteral(VELLORO_BUILD_TREE)).canonicalFilePath();
    if (!buildTree.isEmpty() && programFolder.startsWith(buildTree + QLatin1Char('/')))
        paths.push_back(std::string(VELLORO_TAGREADER_BUILD_DIR) + '/' + ModuleFile);
    return paths;
}

LazyLibrary &tagReader()
{
    static LazyLibrary module(modulePaths());
    return module;
}

QString takeText(char *text)
{
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return QString::fromUtf8(text);
}

} // namespace

SongTags readSongTags(const QString &path)
{
    SongTags tags;
    static const auto read = tagReader().function<decltype(&velloro_read_tags)>("velloro_read_tags");
    if (!read)
        return tags;
    // Opened without waiting and read only when it is a regular file, so a name that now stands for a pipe or a
    // device never holds the caller.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return tags;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return tags;
    }
    // The reader takes the descriptor over and closes it.
    VelloroTagFields fields{};
    read(fd, &fields);
    tags.hasTag = fields.hasTag != 0;
    tags.title = takeText(fields.title);
    tags.artist = takeText(fields.artist);
    tags.album = takeText(fields.album);
    if (fields.year > 0)
        tags.year = QString::number(fields.year);
    return tags;
}
