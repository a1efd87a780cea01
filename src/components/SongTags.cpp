#include "components/SongTags.h"

#include <QFile>

#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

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
    // No audio properties: the decoder measures the song; TagLib only reads the tags.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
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
