#pragma once

#include "playlist/SongList.h"

#include <QObject>
#include <QString>

// The songs the player can play, shared by every window. The normal order is the pair List1 (full paths) and
// List2 (display names), the shuffled order the pair List7 and List3; row i of a name list is always the
// display name of row i of its path list. PlayIndex and ShuffleIndex name the row to play next in each order.
class PlaylistModel : public QObject
{
    Q_OBJECT

public:
    enum class Pair { Normal, Shuffled };
    static constexpr int MaxRows = SongList::MaxRows;

    explicit PlaylistModel(QObject *parent = nullptr);

    SongList List1;
    SongList List2;
    SongList List7;
    SongList List3;

    qint16 PlayIndex = 0;
    qint16 ShuffleIndex = 0;
    bool ShuffleMode = false;

    // Empties all four lists; positions and the mode stay for the caller to reset.
    void PLClear();
    // Appends the path and its display name; a full list takes nothing.
    void AddSong(const QString &path);
    // Removes one song from the normal pair; a position outside the list changes nothing.
    void RemoveSong(int position);
    // Brings List2 back in step after paths were added to List1 alone.
    void RebuildNames();
    // Selects the position in both lists of the pair.
    void SelectSong(Pair pair, int position);

    // Ends the shuffled order: ShuffleMode false, the shuffled pair emptied, then shuffleModeChanged(false).
    void SetNormalMode();
    // Puts the shuffled order in force and tells the windows; the shuffled pair is built by the caller.
    void SetShuffleMode();

    // The path at the position; the empty text outside the list.
    static QString SongPath(const SongList &list, int position);
    // The position after the given one, wrapping to 0 past the end.
    static qint16 NextPosition(int position, int count);
    // What the list shows for a path: the text after its last "/", unchanged.
    static QString DisplayName(const QString &path);

signals:
    void shuffleModeChanged(bool shuffled);
};
