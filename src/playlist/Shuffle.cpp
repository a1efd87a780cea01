#include "playlist/Shuffle.h"

#include <QHash>

#include <cmath>

namespace
{

int LastRowHolding(const SongList &list, const QString &path)
{
    return static_cast<int>(list.items().lastIndexOf(path));
}

// Random regime: draws positions of List1 until every song has its place in List7. A path already placed is
// drawn again, except that a path listed twice in List1 gets two places, so the build always ends.
void BuildPermutation(PlaylistModel &model, RandomSource &random)
{
    const int n = model.List1.count();
    QHash<QString, int> copiesLeft;
    for (const QString &path : model.List1.items())
        ++copiesLeft[path];
    while (model.List7.count() != n) {
        const int k = ShuffleDraw(n, random);
        if (k < 0 || k >= n)
            continue;
        model.List1.setSelected(k);
        const QString path = model.List1.at(k);
        int &left = copiesLeft[path];
        if (left == 0)
            continue;
        --left;
        model.List7.append(path);
        model.List3.append(PlaylistModel::DisplayName(path));
    }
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
    const int a = static_cast<int>(std::floor(t));
    return 110 - a;
}

void ShuffleOn(PlaylistModel &model, const QString &currentFile, RandomSource &random)
{
    model.SetShuffleMode();
    // The shuffled pair is empty in normal mode; starting from empty also keeps the build finite if it was not.
    model.List7.clear();
    model.List3.clear();

    const int n = model.List1.count();
    if (n <= ShufflePermutationLimit) {
        BuildPermutation(model, random);
        model.SelectSong(PlaylistModel::Pair::Shuffled, LastRowHolding(model.List7, currentFile));
        model.ShuffleIndex = PlaylistModel::NextPosition(model.List7.selected(), model.List7.count());
        return;
    }

    model.List7.appendMany(model.List1.items());
    QStringList names;
    names.reserve(n);
    for (const QString &path : model.List1.items())
        names.append(PlaylistModel::DisplayName(path));
    model.List3.appendMany(names);
    model.SelectSong(PlaylistModel::Pair::Shuffled, model.PlayIndex - 1);
}

void ShuffleOff(PlaylistModel &model, const QString &currentFile)
{
    model.SetNormalMode();
    const int row = LastRowHolding(model.List1, currentFile);
    // Without the song, List1 keeps its selection, which after a random build is the position drawn last.
    if (row >= 0)
        model.SelectSong(PlaylistModel::Pair::Normal, row);
    model.PlayIndex = PlaylistModel::NextPosition(model.List1.selected(), model.List1.count());
}

void Shuffleit(PlaylistModel &model, RandomSource &random)
{
    random.reseedFromClock();
    const float r = random.next();
    const int m = model.List1.count();
    const float scaled = static_cast<float>((m - 1) - 0 + 1) * r + 0.0f;
    model.ShuffleIndex = static_cast<qint16>(std::floor(scaled));
}
