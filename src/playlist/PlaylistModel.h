#pragma once

#include "playlist/Song.h"
#include "playlist/SongRows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The songs the player can play, shared by every window. The songs are one list in the order they were added
// (the normal order); the shuffled order is a list of positions in it. PlayIndex and ShuffleIndex name the
// position to play next in each order. Which row a list box highlights is the list box's own: the model only
// asks for a row to be highlighted (songChosen), and the playlist window's lists follow.
class PlaylistModel : public QObject
{
    Q_OBJECT

public:
    enum class Pair { Normal, Shuffled };
    Q_ENUM(Pair)
    // Positions are 16-bit in the player, so the playlist never grows beyond this many songs.
    static constexpr int MaxRows = 32767;

    explicit PlaylistModel(QObject *parent = nullptr);

    qint16 PlayIndex = 0;
    qint16 ShuffleIndex = 0;
    bool ShuffleMode = false;

    // The songs in normal order.
    const QList<Song> &songs() const { return songs_; }
    // The positions in songs() of the shuffled order; empty in normal mode.
    const QList<int> &shuffledOrder() const { return shuffled_; }
    // How many songs the order holds. Songs added while the shuffled order is in force join the normal order
    // alone, so the normal order can be the longer.
    int count(Pair order) const;
    // The song at a position of the order; null outside 0 ... count - 1.
    const Song *songAt(Pair order, int position) const;
    // The path at a position of the order; the empty text outside the list.
    QString SongPath(Pair order, int position) const;
    // Every path, or every shown name, of the order.
    QStringList paths(Pair order) const;
    QStringList names(Pair order) const;

    // Empties both orders; positions and the mode stay for the caller to reset.
    void PLClear();
    // Appends a song to the normal order; a full playlist takes nothing.
    void AddSong(const QString &path);
    // Appends the songs in one insertion, so that a view redraws once for a whole playlist. A full playlist takes
    // the first ones that fit and drops the rest.
    void AddSongs(QList<Song> songs);
    // Removes one song; a position outside the list changes nothing. Shuffled positions naming it go with it.
    void RemoveSong(int position);

    // Highlights the row of the order, the song that starts playing or that was clicked (none for -1 or a row
    // outside the order). In normal order it is also the row picked last (PickedRow).
    void SelectSong(Pair order, int position);
    // Highlights the row in the list box alone; the row picked last stays. The Play button does this.
    void ShowSong(Pair order, int position);
    // The row of the normal order picked last: by a song start, a click, a Delete, or the last draw of the
    // shuffled order's build; -1 for none. Switching the shuffled order off goes on after it when the song that
    // plays is no longer in the list.
    int PickedRow() const { return picked_; }
    // A row outside the list picks none.
    void PickRow(int row);

    // Ends the shuffled order: ShuffleMode false, the shuffled order emptied, then shuffleModeChanged(false).
    void SetNormalMode();
    // Puts the shuffled order in force and tells the windows; the order itself is set by SetShuffledOrder.
    void SetShuffleMode();
    // The shuffled order, as positions in the normal order; a position outside it is left out.
    void SetShuffledOrder(const QList<int> &positions);

    // The rows a list box shows for each order.
    QAbstractItemModel &rows(Pair order);

    // The position after the given one, wrapping to 0 past the end.
    static qint16 NextPosition(int position, int count);
    // What the list shows for a path: the text after its last "/", unchanged.
    static QString DisplayName(const QString &path) { return Song::displayName(path); }

signals:
    void shuffleModeChanged(bool shuffled);
    // A row of the order is to be highlighted; -1 highlights none.
    void songChosen(PlaylistModel::Pair order, int position);

private:
    QList<Song> songs_;
    QList<int> shuffled_;
    int picked_ = -1;
    SongRows normalRows_;
    SongRows shuffledRows_;
};
