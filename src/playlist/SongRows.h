#pragma once

#include "playlist/Song.h"

#include <QAbstractListModel>
#include <QList>

class PlaylistModel;

// One order of the playlist as the rows of a list box: the shown name of each song, and its path for screen
// readers. It holds nothing of its own; the playlist model changes the songs and announces each change here.
class SongRows : public QAbstractListModel
{
    Q_OBJECT

public:
    // The rows are the songs themselves, or, with `order`, the songs at the positions it lists.
    SongRows(const QList<Song> &songs, const QList<int> *order, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    friend class PlaylistModel;

    const QList<Song> &songs_;
    const QList<int> *order_;
};
