#include "playlist/PlaylistModel.h"

PlaylistModel::PlaylistModel(QObject *parent) : QObject(parent)
{
    List1.setObjectName(QStringLiteral("List1"));
    List2.setObjectName(QStringLiteral("List2"));
    List7.setObjectName(QStringLiteral("List7"));
    List3.setObjectName(QStringLiteral("List3"));
}

void PlaylistModel::PLClear()
{
    List1.clear();
    List2.clear();
    List7.clear();
    List3.clear();
}

void PlaylistModel::AddSong(const QString &path)
{
    if (List1.count() >= MaxRows)
        return;
    List1.append(path);
    List2.append(DisplayName(path));
}

void PlaylistModel::RemoveSong(int position)
{
    if (position < 0 || position >= List1.count() || position >= List2.count())
        return;
    List2.removeAt(position);
    List1.removeAt(position);
}

void PlaylistModel::RebuildNames()
{
    const QStringList &paths = List1.items();
    const qsizetype first = List2.count();
    if (first >= paths.size())
        return;
    QStringList names;
    names.reserve(paths.size() - first);
    for (qsizetype i = first; i < paths.size(); ++i)
        names.append(DisplayName(paths.at(i)));
    List2.appendMany(names);
}

void PlaylistModel::SelectSong(Pair pair, int position)
{
    if (pair == Pair::Normal) {
        List1.setSelected(position);
        List2.setSelected(position);
    } else {
        List7.setSelected(position);
        List3.setSelected(position);
    }
}

void PlaylistModel::SetNormalMode()
{
    ShuffleMode = false;
    List7.clear();
    List3.clear();
    emit shuffleModeChanged(false);
}

void PlaylistModel::SetShuffleMode()
{
    ShuffleMode = true;
    emit shuffleModeChanged(true);
}

QString PlaylistModel::SongPath(const SongList &list, int position)
{
    return list.at(position);
}

qint16 PlaylistModel::NextPosition(int position, int count)
{
    const int next = position + 1;
    return static_cast<qint16>(next == count ? 0 : next);
}

QString PlaylistModel::DisplayName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
