#pragma once

#include "base/RandomSource.h"
#include "playlist/PlaylistModel.h"

#include <QString>

// Up to this many songs the shuffled order is a random permutation; above it a copy of the normal order,
// walked at random by Shuffleit.
constexpr int ShufflePermutationLimit = 100;

// One draw of a position among n songs, the way the player has always drawn it: a fresh seed from the clock,
// r in [0, 1), then single-precision arithmetic that gives k with k < n * r <= k + 1. A draw that rounds to
// r * n = 0 gives -1, which names no song.
int ShuffleDraw(int n, RandomSource &random);

// Switches the shuffled order on and builds List7/List3 for it. Up to ShufflePermutationLimit songs the
// shuffled pair is a random permutation of the normal pair; the song currentFile is selected in it and
// ShuffleIndex names the song after it. Above the limit it is a copy in normal order with the song started
// last (PlayIndex - 1) selected, and ShuffleIndex is left for Shuffleit.
void ShuffleOn(PlaylistModel &model, const QString &currentFile, RandomSource &random);

// Puts the normal order back, selects currentFile in List1/List2 (the last row holding it) and lets PlayIndex
// name the song after the selected row.
void ShuffleOff(PlaylistModel &model, const QString &currentFile);

// ShuffleIndex := a random position below the number of songs in the normal list.
void Shuffleit(PlaylistModel &model, RandomSource &random);
