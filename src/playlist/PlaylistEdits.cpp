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

void AimAtSelectedRow(PlaylistModel &model, PlaylistModel::Pair pair)
{
    if (pair == PlaylistModel::Pair::Normal) {
        model.PlayIndex = static_cast<qint16>(model.List2.selected());
        return;
    }
    const auto row = static_cast<qint16>(model.List3.selected());
    model.PlayIndex = row;
    model.ShuffleIndex = row;
}

void DeleteSong(PlaylistModel &model)
{
    const int row = model.PlayIndex;
    if (row < 0 || row >= model.List1.count() || row >= model.List2.count()) {
        return;
    }
    model.RemoveSong(row);
    model.SelectSong(PlaylistModel::Pair::Normal, row - 1);
}

void ClearSongs(PlaylistModel &model)
{
    model.PLClear();
    model.PlayIndex = 0;
    model.SetNormalMode();
}
