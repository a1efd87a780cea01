#include "components/SongTags.h"

#include "core/FileName.h"
#include "components/EngineLog.h"
#include "components/TagReader.h"
#include "core/LazyLibrary.h"

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

LazyLibrary &tagReader()
{
    static LazyLibrary module(
        LazyLibrary::modulePaths("libvelloro_tagreader.so", VELLORO_TAGREADER_BUILD_DIR, VELLORO_BUILD_TREE),
        lcEngine());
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
    const int fd = ::open(filename::encode(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
