/*
 * Presents one order of the playlist to a list box, reading the song list and the optional order
 * list through references it does not own.
 */
#include "playlist/SongRows.h"

SongRows::SongRows(const QList<Song> &songs, const QList<int> *order, QObject *parent)
    : QAbstractListModel(parent), songs_(songs), order_(order)
{
}

int SongRows::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(order_ ? order_->size() : songs_.size());
}

QVariant SongRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // With order {2,0,1}, row 0 shows song 2; without an order, row r shows song r.
    const Song &song = songs_.at(order_ ? order_->at(index.row()) : index.row());
    switch (role) {
    case Qt::DisplayRole:
        return song.name();
    case Qt::AccessibleDescriptionRole:
        return song.path;
    default:
        return {};
    }
}
