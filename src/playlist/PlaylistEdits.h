#pragma once

#include "playlist/PlaylistModel.h"

// The playlist window's edits of the model, apart from the window.

// A click on a row of the shown list: in normal order the row becomes PlayIndex, in shuffled order
// ShuffleIndex, and the row is highlighted. Nothing starts playing.
void ChooseRow(PlaylistModel &model, PlaylistModel::Pair pair, int row);

// Before a double-click plays: PlayIndex takes the row the shown list highlights (-1 when none is), and in
// shuffled order ShuffleIndex takes it too.
void AimAtSelectedRow(PlaylistModel &model, PlaylistModel::Pair pair, int selectedRow);

// Delete Song removes the row PlayIndex names: the clicked row after a click, but once a song has started the
// song after it, since PlayIndex already names the next song. The row before it is then highlighted (none when
// the first row went) and PlayIndex stays, naming the row that followed the removed one. With PlayIndex
// outside the list nothing changes.
void DeleteSong(PlaylistModel &model);

// Clear empties both orders and puts the normal order back with PlayIndex 0; ShuffleIndex stays.
void ClearSongs(PlaylistModel &model);
