// The module that reads tags with TagLib, opened by readSongTags on its first use.

#include "components/TagReader.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>
#include <taglib/tstring.h>

#include <cstring>
#include <unistd.h>

namespace
{

char *copyText(const TagLib::String &text)
{
    return text.isEmpty() ? nullptr : ::strdup(text.to8Bit(true).c_str());
}

void readTags(int fd, VelloroTagFields &fields)
{
    // An open stream owns the descriptor from here on and closes it.
    TagLib::FileStream stream(fd, true);
    if (!stream.isOpen()) {
        ::close(fd);
        return;
    }
    // No audio properties: the decoder measures the song; TagLib only reads the tags.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || !(file.hasID3v2Tag() || file.hasID3v1Tag() || file.hasAPETag()))
        return;
    fields.hasTag = 1;
    const TagLib::Tag *tag = file.tag();
    if (!tag)
        return;
    fields.title = copyText(tag->title());
    fields.artist = copyText(tag->artist());
    fields.album = copyText(tag->album());
    fields.year = tag->year();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void velloro_read_tags(int fd, VelloroTagFields *fields) noexcept
{
    *fields = {};
    try {
        readTags(fd, *fields);
    } catch (...) {
        // Out of memory in the middle of a tag: what was read so far stands.
    }
}
