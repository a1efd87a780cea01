/*
 * Builds the playlist model's shuffled order and switches between it and the normal one.
 * ShuffleDraw is the single random draw, BuildShuffledOrder repeats it into a permutation for
 * ShuffleOn, and Shuffleit draws ShuffleIndex on its own. Both switches find currentFile by its
 * path through LastRowHolding.
 */
#include "playlist/Shuffle.h"

#include <QHash>

#include <cmath>

namespace
{

// Searching from the end makes a path listed twice resolve to its later row; the result is -1 when
// no row holds the path.
int LastRowHolding(const PlaylistModel &model, PlaylistModel::Pair order, const QString &path)
{
    for (int row = model.count(order) - 1; row >= 0; --row) {
        if (model.songAt(order, row)->path == path)
            return row;
    }
    return -1;
}

} // namespace

int ShuffleDraw(int n, RandomSource &random)
{
    random.reseedFromClock();
    const float r = random.next();
    // Each step is rounded to single precision on its own, as the player has always computed it.
    float t = static_cast<float>(n - 2 * n) * r;
    t = t + 10.0f;
    t = t + 100.0f;
    t = t + 1.0f;
    // t is 111 - n * r, so the result counts the whole steps below n * r. With n = 5 and r = 0.5,
    // t = 108.5, a = 108 and the result is 2; r = 0 gives t = 111 and -1.
    const int a = static_cast<int>(std::floor(t));
    return 110 - a;
}

ShuffleBuild BuildShuffledOrder(const QList<Song> &songs, RandomSource &random)
{
    const int n = static_cast<int>(songs.size());
    // The positions of each path not placed yet, so that a path listed twice has two places to fill.
    QHash<QString, QList<int>> unplaced;
    for (int i = 0; i < n; ++i)
        unplaced[songs.at(i).path].append(i);
    ShuffleBuild build;
    build.positions.reserve(n);
    while (build.positions.size() != n) {
        const int k = ShuffleDraw(n, random);
        // A draw outside the songs, such as the -1 that r = 0 gives, places nothing and is drawn
        // again.
        if (k < 0 || k >= n)
            continue;
        build.lastDrawn = k;
        QList<int> &left = unplaced[songs.at(k).path];
        if (left.isEmpty())
            continue;
        // For songs A, B, A, a draw of 2 places 2. A later draw of 2 finds only 0 left for A and
        // places 0, so both copies get a place.
        const int position = left.contains(k) ? k : left.constFirst();
        left.removeOne(position);
        build.positions.append(position);
    }
    return build;
}

void ShuffleOn(PlaylistModel &model, const QString &currentFile, RandomSource &random)
{
    using Pair = PlaylistModel::Pair;
    model.SetShuffleMode();
    const int n = model.count(Pair::Normal);
    if (n <= ShufflePermutationLimit) {
        const ShuffleBuild build = BuildShuffledOrder(model.songs(), random);
        model.SetShuffledOrder(build.positions);
        if (build.lastDrawn >= 0)
            model.PickRow(build.lastDrawn);
        const int row = LastRowHolding(model, Pair::Shuffled, currentFile);
        model.SelectSong(Pair::Shuffled, row);
        model.ShuffleIndex = PlaylistModel::NextPosition(row, model.count(Pair::Shuffled));
        return;
    }

    QList<int> positions(n);
    for (int i = 0; i < n; ++i)
        positions[i] = i;
    model.SetShuffledOrder(positions);
    model.SelectSong(Pair::Shuffled, model.PlayIndex - 1);
}

void ShuffleOff(PlaylistModel &model, const QString &currentFile)
{
    using Pair = PlaylistModel::Pair;
    model.SetNormalMode();
    const int row = LastRowHolding(model, Pair::Normal, currentFile);
    // Without the song, the picked row stays where it was, which after a random build is the position drawn last.
    if (row >= 0)
        model.SelectSong(Pair::Normal, row);
    model.PlayIndex = PlaylistModel::NextPosition(model.PickedRow(), model.count(Pair::Normal));
}

void Shuffleit(PlaylistModel &model, RandomSource &random)
{
    random.reseedFromClock();
    const float r = random.next();
    const int m = model.count(PlaylistModel::Pair::Normal);
    // m * r floors to a position from 0 to m - 1: m = 5 and r = 0.99 give 4.95, which floors to 4.
    const float scaled = static_cast<float>((m - 1) - 0 + 1) * r + 0.0f;
    model.ShuffleIndex = static_cast<qint16>(std::floor(scaled));
}
