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

// The shuffled order of a random build: positions in the normal order, each once, in the order they were
// drawn, and the last position drawn (-1 when none was).
struct ShuffleBuild {
    QList<int> positions;
    int lastDrawn = -1;
};

// Draws positions among the songs until every song has its place. A position whose path is already placed is
// drawn again, except that a path listed twice gets two places, so the build always ends.
ShuffleBuild BuildShuffledOrder(const QList<Song> &songs, RandomSource &random);

// Switches the shuffled order on and builds it. Up to ShufflePermutationLimit songs the shuffled order is a
// random permutation of the normal one, and the normal order's picked row is the last one drawn; the song
// currentFile (the last row holding it) is highlighted in the shuffled order and ShuffleIndex names the song
// after it. Above the limit the shuffled order is the normal order, the song started last (PlayIndex - 1) is
// highlighted, and ShuffleIndex is left for Shuffleit.
void ShuffleOn(PlaylistModel &model, const QString &currentFile, RandomSource &random);

// Puts the normal order back, highlights currentFile in it (the last row holding it) and lets PlayIndex name the
// song after the picked row.
void ShuffleOff(PlaylistModel &model, const QString &currentFile);

// ShuffleIndex := a random position below the number of songs in the normal order.
void Shuffleit(PlaylistModel &model, RandomSource &random);
