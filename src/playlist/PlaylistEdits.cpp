/*
 * Edits of PlaylistModel's positions and highlighted rows on behalf of the playlist window.
 */
#include "playlist/PlaylistEdits.h"

void ChooseRow(PlaylistModel &model, PlaylistModel::Pair pair, int row)
{
    if (pair == PlaylistModel::Pair::Normal) {
        model.PlayIndex = static_cast<qint16>(row);
    } else {
        model.ShuffleIndex = static_cast<qint16>(row);
    }
    model.SelectSong(pair, row);
}

void AimAtSelectedRow(PlaylistModel &model, PlaylistModel::Pair pair, int selectedRow)
{
    // The cast keeps -1 as -1, so no selection aims both indexes at no row.
    const auto row = static_cast<qint16>(selectedRow);
    model.PlayIndex = row;
    if (pair == PlaylistModel::Pair::Shuffled) {
        model.ShuffleIndex = row;
    }
}

void DeleteSong(PlaylistModel &model)
{
    const int row = model.PlayIndex;
    if (row < 0 || row >= model.count(PlaylistModel::Pair::Normal)) {
        return;
    }
    model.RemoveSong(row);
    // Removing row 0 gives -1 here, which highlights and picks no row.
    model.SelectSong(PlaylistModel::Pair::Normal, row - 1);
}

void ClearSongs(PlaylistModel &model)
{
    model.PLClear();
    model.PlayIndex = 0;
    model.SetNormalMode();
}
