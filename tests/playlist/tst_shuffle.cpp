/*
 * Checks the shuffle functions that work on a PlaylistModel. ShuffleDraw turns one random value
 * into a position or -1. ShuffleOn builds the shuffled order and sets the highlight and
 * ShuffleIndex, ShuffleOff returns to normal order and sets the pick and PlayIndex, and Shuffleit
 * chooses a ShuffleIndex from one draw. Most slots give ScriptedRandom chosen values, often
 * DrawFor(k, n), the value that makes a draw over n songs land on position k, so every step can be
 * traced. A few use RandomSource and check only what holds for any shuffle; the slots expect 100
 * songs to be drawn and 101 or more to be copied without a draw.
 */
#include "playlist/Shuffle.h"
#include "support/ProgramDoubles.h"

#include "Highlights.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace
{

using Pair = PlaylistModel::Pair;

// Just below 1, the largest value a draw can give.
const float AlmostOne = std::nextafter(1.0f, 0.0f);

QStringList Songs(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/m/song%1.mp3").arg(i);
    return paths;
}

// Adds all paths in one AddSongs call, not one AddSong per path.
void Load(PlaylistModel &model, const QStringList &paths)
{
    QList<Song> songs;
    for (const QString &path : paths)
        songs << Song::fromPath(path);
    model.AddSongs(songs);
}

// Gives the display names expected for a list of paths, to compare with names().
QStringList Names(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << PlaylistModel::DisplayName(path);
    return names;
}

// Sorts a copy, so two lists can be compared regardless of order while repeats still count.
template <typename T> QList<T> Sorted(QList<T> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

class TestShuffle : public QObject
{
    Q_OBJECT

private slots:
    void drawWithChosenValues_data();
    void drawWithChosenValues();
    void drawReachesEveryPositionOnce();

    void onWithNoSongs();
    void onWithOneSong_data();
    void onWithOneSong();
    void onFollowsTheDraws();
    void onDrawsAgainAfterMinusOne();
    void onRandomRegime_data();
    void onRandomRegime();
    void onCopyRegime_data();
    void onCopyRegime();
    void onWithDuplicatesEnds();

    void offLocatesTheCurrentSong();
    void offWithoutTheCurrentSongKeepsTheLastDraw();
    void offAfterTheLastSongWraps();

    void shuffleitRange_data();
    void shuffleitRange();
};

void TestShuffle::drawWithChosenValues_data()
{
    // Each row is a song count n, a drawn value r and the expected position k, where -1 means no
    // song. The rows fit r times n, rounded, minus one. 0.5 of 10 is 5, giving 4, and 0.005 of 100
    // is 0.5, rounding up to 1 and giving 0. 0.999 of 3 is 2.997, giving 2, while r = 0, a tiny r
    // or n = 0 round to 0 and give -1.
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("k");
    QTest::newRow("r = 0 names no song") << 10 << 0.0f << -1;
    QTest::newRow("tiny r rounds to no song") << 1 << 1e-9f << -1;
    QTest::newRow("r = 0.5 of 10") << 10 << 0.5f << 4;
    QTest::newRow("r = 0.5 of 1") << 1 << 0.5f << 0;
    QTest::newRow("first of 100") << 100 << 0.005f << 0;
    QTest::newRow("almost 1 of 100") << 100 << AlmostOne << 99;
    QTest::newRow("almost 1 of 10") << 10 << AlmostOne << 9;
    QTest::newRow("0.999 of 3") << 3 << 0.999f << 2;
    QTest::newRow("no songs") << 0 << 0.5f << -1;
}

void TestShuffle::drawWithChosenValues()
{
    QFETCH(int, n);
    QFETCH(float, r);
    QFETCH(int, k);
    ScriptedRandom random({r});
    QCOMPARE(ShuffleDraw(n, random), k);
    // One call uses exactly one value, and the log holds a single draw's entry.
    QCOMPARE(random.log, QStringLiteral("sr"));
}

void TestShuffle::drawReachesEveryPositionOnce()
{
    // For every count up to ShufflePermutationLimit, DrawFor(k, n) must give a value that
    // ShuffleDraw maps back to k. Every position can thus be reached, which the scripted slots
    // below rely on.
    for (int n = 1; n <= ShufflePermutationLimit; ++n) {
        for (int k = 0; k < n; ++k) {
            ScriptedRandom random({DrawFor(k, n)});
            QCOMPARE(ShuffleDraw(n, random), k);
        }
    }
}

void TestShuffle::onWithNoSongs()
{
    PlaylistModel model;
    // An empty list still turns shuffle mode on and signals it once. No value is drawn, and
    // ShuffleIndex falls back to 0 from 7.
    model.ShuffleIndex = 7;
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    ScriptedRandom random({0.5f});
    ShuffleOn(model, QStringLiteral("/m/a.mp3"), random);
    QVERIFY(model.ShuffleMode);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(model.count(Pair::Shuffled), 0);
    QCOMPARE(model.ShuffleIndex, qint16(0));
    QCOMPARE(random.draws, 0);
}

void TestShuffle::onWithOneSong_data()
{
    // The highlight goes to the shuffled row only when the current file equals a listed path
    // exactly. A different path or a change of case gives -1.
    QTest::addColumn<QString>("currentFile");
    QTest::addColumn<int>("selected");
    QTest::newRow("the song that plays") << "/m/song0.mp3" << 0;
    QTest::newRow("another song") << "/m/other.mp3" << -1;
    QTest::newRow("same name, other case") << "/m/SONG0.mp3" << -1;
}

void TestShuffle::onWithOneSong()
{
    QFETCH(QString, currentFile);
    QFETCH(int, selected);
    PlaylistModel model;
    Highlights highlights(model);
    Load(model, Songs(1));
    model.ShuffleIndex = 5;
    ScriptedRandom random({0.5f});
    ShuffleOn(model, currentFile, random);
    QCOMPARE(model.paths(Pair::Shuffled), Songs(1));
    QCOMPARE(model.names(Pair::Shuffled), QStringList({"song0.mp3"}));
    QCOMPARE(highlights.shuffled, selected);
    // ShuffleIndex is 0 both ways: after the only row it wraps to 0, and with no highlight it
    // starts at 0.
    QCOMPARE(model.ShuffleIndex, qint16(0));
}

void TestShuffle::onFollowsTheDraws()
{
    PlaylistModel model;
    Highlights highlights(model);
    const QStringList songs = Songs(5);
    Load(model, songs);
    // Draws of positions 3, 3, 0, 4, 1, 0, 2: the repeats are drawn again.
    ScriptedRandom random(
        {DrawFor(3, 5), DrawFor(3, 5), DrawFor(0, 5), DrawFor(4, 5), DrawFor(1, 5), DrawFor(0, 5), DrawFor(2, 5)});
    ShuffleOn(model, songs.at(4), random);
    // The repeats of positions 3 and 0 are skipped, so the seven draws give the order 3, 0, 4, 1,
    // 2.
    const QStringList expected = {songs.at(3), songs.at(0), songs.at(4), songs.at(1), songs.at(2)};
    QCOMPARE(model.paths(Pair::Shuffled), expected);
    QCOMPARE(model.names(Pair::Shuffled), Names(expected));
    QCOMPARE(model.shuffledOrder(), QList<int>({3, 0, 4, 1, 2}));
    // All seven values are drawn, the two rejected repeats included.
    QCOMPARE(random.log, QStringLiteral("sr").repeated(7));
    // The last draw is the normal order's picked row; the normal list keeps its own highlight.
    QCOMPARE(model.PickedRow(), 2);
    QCOMPARE(highlights.normal, -1);
    QCOMPARE(highlights.shuffled, 2);
    // The playing song4 sits at shuffled row 2, so ShuffleIndex is the next row, 3.
    QCOMPARE(model.ShuffleIndex, qint16(3));
    QCOMPARE(model.paths(Pair::Normal), songs);
}

void TestShuffle::onDrawsAgainAfterMinusOne()
{
    PlaylistModel model;
    Highlights highlights(model);
    Load(model, Songs(2));
    // A value of 0.0 draws -1, which is discarded and drawn again. The four values therefore give
    // positions 1 and 0, with one wasted draw before each.
    ScriptedRandom random({0.0f, DrawFor(1, 2), 0.0f, DrawFor(0, 2)});
    ShuffleOn(model, QStringLiteral("/m/song0.mp3"), random);
    QCOMPARE(model.paths(Pair::Shuffled), QStringList({"/m/song1.mp3", "/m/song0.mp3"}));
    QCOMPARE(random.draws, 4);
    QCOMPARE(highlights.shuffled, 1);
    // song0 lands at shuffled row 1, the last of two rows, so ShuffleIndex wraps to 0.
    QCOMPARE(model.ShuffleIndex, qint16(0));
}

void TestShuffle::onRandomRegime_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("currentPresent");
    QTest::newRow("100, playing song listed") << 100 << true;
    QTest::newRow("100, playing song not listed") << 100 << false;
    QTest::newRow("7, playing song listed") << 7 << true;
}

// With real random values only properties are checked. The shuffled paths rearrange the normal
// ones, names follow paths, and the normal order and PlayIndex stay. The highlight and
// ShuffleIndex follow wherever the current song landed.
void TestShuffle::onRandomRegime()
{
    QFETCH(int, n);
    QFETCH(bool, currentPresent);
    PlaylistModel model;
    Highlights highlights(model);
    const QStringList songs = Songs(n);
    Load(model, songs);
    model.PlayIndex = 4;
    // The absent song keeps the file name but changes the folder, so only a match of the whole
    // path counts.
    const QString current = currentPresent ? songs.at(3) : QStringLiteral("/elsewhere/song3.mp3");
    RandomSource random;
    ShuffleOn(model, current, random);

    QCOMPARE(Sorted(model.paths(Pair::Shuffled)), Sorted(songs));
    QCOMPARE(model.names(Pair::Shuffled), Names(model.paths(Pair::Shuffled)));
    QCOMPARE(model.paths(Pair::Normal), songs);
    QCOMPARE(model.PlayIndex, qint16(4));
    // indexOf gives -1 when the song is absent. The highlight must then be -1, and
    // NextPosition(-1, n) gives ShuffleIndex 0.
    const int row = static_cast<int>(model.paths(Pair::Shuffled).indexOf(current));
    QCOMPARE(highlights.shuffled, row);
    QCOMPARE(model.ShuffleIndex, PlaylistModel::NextPosition(row, n));
    if (!currentPresent)
        QCOMPARE(model.ShuffleIndex, qint16(0));
}

void TestShuffle::onCopyRegime_data()
{
    // At 101 songs or more the shuffled order is a plain copy, and the highlight lands at
    // PlayIndex - 1. So 6 gives 5, 0 gives -1 (nothing started) and 32766 gives 32765, and the
    // current file passed in plays no part.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("playIndex");
    QTest::addColumn<int>("selected");
    QTest::newRow("101, song 5 playing") << 101 << 6 << 5;
    QTest::newRow("101, nothing started") << 101 << 0 << -1;
    QTest::newRow("full list, next to last playing") << PlaylistModel::MaxRows << 32766 << 32765;
}

void TestShuffle::onCopyRegime()
{
    QFETCH(int, n);
    QFETCH(int, playIndex);
    QFETCH(int, selected);
    PlaylistModel model;
    Highlights highlights(model);
    const QStringList songs = Songs(n);
    Load(model, songs);
    model.PlayIndex = static_cast<qint16>(playIndex);
    // ShuffleIndex 42 must be left as it was, and the scripted 0.5 is never drawn.
    model.ShuffleIndex = 42;
    QSignalSpy reset(&model.rows(Pair::Shuffled), &QAbstractItemModel::modelReset);
    ScriptedRandom random({0.5f});
    ShuffleOn(model, songs.at(1), random);
    QVERIFY(model.ShuffleMode);
    QCOMPARE(model.paths(Pair::Shuffled), songs);
    QCOMPARE(model.names(Pair::Shuffled), model.names(Pair::Normal));
    // The copy reaches views as one reset of the shuffled rows, not as row insertions.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(highlights.shuffled, selected);
    QCOMPARE(model.ShuffleIndex, qint16(42));
    QCOMPARE(random.draws, 0);
}

void TestShuffle::onWithDuplicatesEnds()
{
    PlaylistModel model;
    Highlights highlights(model);
    const QStringList songs = {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/a.mp3", "/m/b.mp3"};
    Load(model, songs);
    // Chosen draws: every copy of a is drawn before b and c; a fourth a is drawn again.
    ScriptedRandom scripted(
        {DrawFor(0, 6), DrawFor(2, 6), DrawFor(4, 6), DrawFor(0, 6), DrawFor(5, 6), DrawFor(1, 6), DrawFor(3, 6)});
    ShuffleOn(model, QStringLiteral("/m/a.mp3"), scripted);
    // Duplicates are told apart by position. The second draw of position 0 is rejected even though
    // positions 2 and 4 hold the same path, so the order 0, 2, 4, 5, 1, 3 reads a, a, a, b, b, c.
    const QStringList expected = {"/m/a.mp3", "/m/a.mp3", "/m/a.mp3", "/m/b.mp3", "/m/b.mp3", "/m/c.mp3"};
    QCOMPARE(model.paths(Pair::Shuffled), expected);
    QCOMPARE(model.names(Pair::Shuffled), Names(expected));
    // Each song of the normal order has one place.
    QCOMPARE(Sorted(model.shuffledOrder()), QList<int>({0, 1, 2, 3, 4, 5}));
    QCOMPARE(scripted.draws, 7);
    // The last row holding the playing song wins.
    QCOMPARE(highlights.shuffled, 2);
    // Row 2 is the last a, so ShuffleIndex is the next row, 3.
    QCOMPARE(model.ShuffleIndex, qint16(3));

    // A second model with real random values checks the same rules for b, whose last shuffled row
    // gets the highlight.
    PlaylistModel again;
    Highlights againHighlights(again);
    Load(again, songs);
    RandomSource random;
    ShuffleOn(again, QStringLiteral("/m/b.mp3"), random);
    QCOMPARE(Sorted(again.paths(Pair::Shuffled)), Sorted(songs));
    QCOMPARE(Sorted(again.shuffledOrder()), QList<int>({0, 1, 2, 3, 4, 5}));
    QCOMPARE(again.names(Pair::Shuffled), Names(again.paths(Pair::Shuffled)));
    QCOMPARE(againHighlights.shuffled,
             static_cast<int>(again.paths(Pair::Shuffled).lastIndexOf(QStringLiteral("/m/b.mp3"))));
}

void TestShuffle::offLocatesTheCurrentSong()
{
    PlaylistModel model;
    Highlights highlights(model);
    Load(model, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/b.mp3", "/m/d.mp3"});
    // Drawing positions 0 to 4 in turn makes the shuffled order equal the normal one. No current
    // file is given.
    ScriptedRandom random({DrawFor(0, 5), DrawFor(1, 5), DrawFor(2, 5), DrawFor(3, 5), DrawFor(4, 5)});
    ShuffleOn(model, QString(), random);
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    // ShuffleOff ends shuffle mode with one signal and empties the shuffled order. It picks and
    // highlights the last normal row holding b, row 3, and PlayIndex becomes the next row, 4.
    ShuffleOff(model, QStringLiteral("/m/b.mp3"));
    QVERIFY(!model.ShuffleMode);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toBool(), false);
    QCOMPARE(model.count(Pair::Shuffled), 0);
    QCOMPARE(model.PickedRow(), 3);
    QCOMPARE(highlights.normal, 3);
    QCOMPARE(model.PlayIndex, qint16(4));
}

void TestShuffle::offWithoutTheCurrentSongKeepsTheLastDraw()
{
    PlaylistModel model;
    Highlights highlights(model);
    Load(model, Songs(4));
    // Normal row 3 is highlighted and picked before shuffling.
    model.SelectSong(Pair::Normal, 3);
    ScriptedRandom random({DrawFor(3, 4), DrawFor(0, 4), DrawFor(2, 4), DrawFor(1, 4)});
    ShuffleOn(model, QStringLiteral("/m/song0.mp3"), random);
    // The last draw, position 1, becomes the pick.
    QCOMPARE(model.PickedRow(), 1);
    // The current file is absent, so the pick from the last draw stays at 1, and PlayIndex is the
    // next row, 2.
    ShuffleOff(model, QStringLiteral("/m/gone.mp3"));
    QCOMPARE(model.PickedRow(), 1);
    QCOMPARE(model.PlayIndex, qint16(2));
    // The normal list shows what it showed before: the draws move no highlight.
    QCOMPARE(highlights.normal, 3);
}

void TestShuffle::offAfterTheLastSongWraps()
{
    PlaylistModel model;
    Load(model, Songs(3));
    model.PlayIndex = 1;
    // ShuffleOff works without a ShuffleOn before it. song2 is row 2, the last of three, so
    // PlayIndex wraps to 0.
    ShuffleOff(model, QStringLiteral("/m/song2.mp3"));
    QCOMPARE(model.PickedRow(), 2);
    QCOMPARE(model.PlayIndex, qint16(0));

    PlaylistModel empty;
    empty.PlayIndex = 3;
    // On an empty list no song is found, and PlayIndex goes from 3 to 0.
    ShuffleOff(empty, QStringLiteral("/m/song2.mp3"));
    QCOMPARE(empty.PlayIndex, qint16(0));
}

void TestShuffle::shuffleitRange_data()
{
    // Shuffleit sets ShuffleIndex from one draw over the normal count m, and the rows fit r times
    // m rounded down. 0.5 of 150 gives 75, almost 1 of 150 gives 149, and almost 1 of a full list
    // gives 32766, its last row. One song gives 0, and so do no songs.
    QTest::addColumn<int>("m");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("k");
    QTest::newRow("r = 0") << 150 << 0.0f << 0;
    QTest::newRow("middle") << 150 << 0.5f << 75;
    QTest::newRow("almost 1") << 150 << AlmostOne << 149;
    QTest::newRow("almost 1 of a full list") << PlaylistModel::MaxRows << AlmostOne << 32766;
    QTest::newRow("almost 1 of 128") << 128 << AlmostOne << 127;
    QTest::newRow("one song") << 1 << AlmostOne << 0;
    QTest::newRow("no songs") << 0 << 0.7f << 0;
}

void TestShuffle::shuffleitRange()
{
    QFETCH(int, m);
    QFETCH(float, r);
    QFETCH(int, k);
    PlaylistModel model;
    Load(model, Songs(m));
    // Only the normal order counts, whatever the shuffled order holds.
    model.SetShuffledOrder({0, 0, 0});
    ScriptedRandom random({r});
    Shuffleit(model, random);
    QCOMPARE(model.ShuffleIndex, static_cast<qint16>(k));
    // Exactly one value is drawn.
    QCOMPARE(random.log, QStringLiteral("sr"));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"
