/*
 * Holds the songs in normal order and the shuffled order as positions into them, and shows each
 * order to list boxes through a SongRows model. Each change to songs_ or shuffled_ is wrapped in
 * the matching begin and end calls on normalRows_ or shuffledRows_. picked_ names one row of the
 * normal order and follows the same song across removals. Highlighting is only asked for, through
 * songChosen.
 */
#include "playlist/PlaylistModel.h"

#include <algorithm>

PlaylistModel::PlaylistModel(QObject *parent)
    : QObject(parent), normalRows_(songs_, nullptr, this), shuffledRows_(songs_, &shuffled_, this)
{
}

int PlaylistModel::count(Pair order) const
{
    return static_cast<int>(order == Pair::Normal ? songs_.size() : shuffled_.size());
}

const Song *PlaylistModel::songAt(Pair order, int position) const
{
    if (position < 0 || position >= count(order))
        return nullptr;
    // A shuffled entry is a position in songs_, which SetShuffledOrder and RemoveSong keep in
    // range.
    return &songs_.at(order == Pair::Normal ? position : shuffled_.at(position));
}

QString PlaylistModel::SongPath(Pair order, int position) const
{
    const Song *song = songAt(order, position);
    return song ? song->path : QString();
}

QStringList PlaylistModel::paths(Pair order) const
{
    QStringList texts;
    texts.reserve(count(order));
    for (int i = 0; i < count(order); ++i)
        texts.append(songAt(order, i)->path);
    return texts;
}

QStringList PlaylistModel::names(Pair order) const
{
    QStringList texts;
    texts.reserve(count(order));
    for (int i = 0; i < count(order); ++i)
        texts.append(songAt(order, i)->name());
    return texts;
}

void PlaylistModel::PLClear()
{
    // The picked row is reset even when both lists are already empty.
    picked_ = -1;
    // A view is reset only when its list held something.
    if (!shuffled_.isEmpty()) {
        shuffledRows_.beginResetModel();
        shuffled_.clear();
        shuffledRows_.endResetModel();
    }
    if (!songs_.isEmpty()) {
        normalRows_.beginResetModel();
        songs_.clear();
        normalRows_.endResetModel();
    }
}

void PlaylistModel::AddSong(const QString &path)
{
    AddSongs({Song::fromPath(path)});
}

void PlaylistModel::AddSongs(QList<Song> songs)
{
    const int first = count(Pair::Normal);
    // Example: with 32760 songs and 10 offered, 7 are added and the last 3 dropped; a full list
    // gives 0 and returns.
    const int added = std::min(MaxRows - first, static_cast<int>(songs.size()));
    if (added <= 0)
        return;
    songs.resize(added);
    // Example: first 5 and added 3 insert rows 5 to 7.
    normalRows_.beginInsertRows(QModelIndex(), first, first + added - 1);
    // A whole playlist read into an empty list is taken over as it is.
    if (songs_.isEmpty())
        songs_ = std::move(songs);
    else
        songs_.append(std::move(songs));
    normalRows_.endInsertRows();
}

void PlaylistModel::RemoveSong(int position)
{
    if (position < 0 || position >= count(Pair::Normal))
        return;
    // Walking backwards means removeAt never skips an entry, and every entry naming the song goes,
    // duplicates included.
    for (int row = count(Pair::Shuffled) - 1; row >= 0; --row) {
        if (shuffled_.at(row) == position) {
            shuffledRows_.beginRemoveRows(QModelIndex(), row, row);
            shuffled_.removeAt(row);
            shuffledRows_.endRemoveRows();
        }
    }
    normalRows_.beginRemoveRows(QModelIndex(), position, position);
    songs_.removeAt(position);
    // The songs after it moved up one place; the shuffled order names the same songs as before.
    for (int &at : shuffled_) {
        if (at > position)
            --at;
    }
    normalRows_.endRemoveRows();
    // The picked row stays on the same song; removing that song leaves none picked.
    if (picked_ == position)
        picked_ = -1;
    else if (picked_ > position)
        --picked_;
}

void PlaylistModel::SelectSong(Pair order, int position)
{
    if (order == Pair::Normal)
        PickRow(position);
    ShowSong(order, position);
}

void PlaylistModel::ShowSong(Pair order, int position)
{
    // A position outside the order is sent as -1.
    emit songChosen(order, position >= 0 && position < count(order) ? position : -1);
}

void PlaylistModel::PickRow(int row)
{
    picked_ = row >= 0 && row < count(Pair::Normal) ? row : -1;
}

void PlaylistModel::SetNormalMode()
{
    ShuffleMode = false;
    // Clearing the shuffled order also resets its view before the signal.
    SetShuffledOrder({});
    emit shuffleModeChanged(false);
}

void PlaylistModel::SetShuffleMode()
{
    ShuffleMode = true;
    emit shuffleModeChanged(true);
}

void PlaylistModel::SetShuffledOrder(const QList<int> &positions)
{
    // Nothing to do and no view reset when both are empty.
    if (positions.isEmpty() && shuffled_.isEmpty())
        return;
    shuffledRows_.beginResetModel();
    shuffled_.clear();
    shuffled_.reserve(positions.size());
    for (const int position : positions) {
        // Positions outside the normal order are dropped silently; duplicates are kept.
        if (position >= 0 && position < count(Pair::Normal))
            shuffled_.append(position);
    }
    shuffledRows_.endResetModel();
}

QAbstractItemModel &PlaylistModel::rows(Pair order)
{
    return order == Pair::Normal ? static_cast<QAbstractItemModel &>(normalRows_) : shuffledRows_;
}

qint16 PlaylistModel::NextPosition(int position, int count)
{
    const int next = position + 1;
    // Example with count 3: 2 gives 0 and 0 gives 1; with count 0, -1 gives 0.
    return static_cast<qint16>(next == count ? 0 : next);
}
