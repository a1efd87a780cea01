#include "components/SongTags.h"

#include <QFile>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>
#include <taglib/tstring.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString toQString(const TagLib::String &text)
{
    return QString::fromStdString(text.to8Bit(true));
}

} // namespace

SongTags readSongTags(const QString &path)
{
    SongTags tags;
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
    // An open stream owns the descriptor from here on and closes it.
    TagLib::FileStream stream(fd, true);
    if (!stream.isOpen()) {
        ::close(fd);
        return tags;
    }
    // No audio properties: the decoder measures the song; TagLib only reads the tags.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid())
        return tags;
    tags.hasTag = file.hasID3v2Tag() || file.hasID3v1Tag() || file.hasAPETag();
    if (!tags.hasTag)
        return tags;
    const TagLib::Tag *tag = file.tag();
    if (!tag)
        return tags;
    tags.title = toQString(tag->title());
    tags.artist = toQString(tag->artist());
    tags.album = toQString(tag->album());
    if (tag->year() > 0)
        tags.year = QString::number(tag->year());
    return tags;
}
