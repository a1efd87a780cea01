#include "support/ProgramDoubles.h"
#include "playlist/Shuffle.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace
{

// Just below 1, the largest value a draw can give.
const float AlmostOne = std::nextafter(1.0f, 0.0f);

QStringList Songs(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/m/song%1.mp3").arg(i);
    return paths;
}

void Load(PlaylistModel &model, const QStringList &paths)
{
    model.List1.appendMany(paths);
    model.RebuildNames();
}

QStringList Names(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << PlaylistModel::DisplayName(path);
    return names;
}

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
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
    QCOMPARE(random.log, QStringLiteral("sr"));
}

void TestShuffle::drawReachesEveryPositionOnce()
{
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
    model.ShuffleIndex = 7;
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    ScriptedRandom random({0.5f});
    ShuffleOn(model, QStringLiteral("/m/a.mp3"), random);
    QVERIFY(model.ShuffleMode);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(model.List7.count(), 0);
    QCOMPARE(model.List3.count(), 0);
    QCOMPARE(model.ShuffleIndex, qint16(0));
    QCOMPARE(random.draws, 0);
}

void TestShuffle::onWithOneSong_data()
{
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
    Load(model, Songs(1));
    model.ShuffleIndex = 5;
    ScriptedRandom random({0.5f});
    ShuffleOn(model, currentFile, random);
    QCOMPARE(model.List7.items(), Songs(1));
    QCOMPARE(model.List3.items(), QStringList({"song0.mp3"}));
    QCOMPARE(model.List7.selected(), selected);
    QCOMPARE(model.List3.selected(), selected);
    QCOMPARE(model.ShuffleIndex, qint16(0));
}

void TestShuffle::onFollowsTheDraws()
{
    PlaylistModel model;
    const QStringList songs = Songs(5);
    Load(model, songs);
    // Draws of positions 3, 3, 0, 4, 1, 0, 2: the repeats are drawn again.
    ScriptedRandom random(
        {DrawFor(3, 5), DrawFor(3, 5), DrawFor(0, 5), DrawFor(4, 5), DrawFor(1, 5), DrawFor(0, 5), DrawFor(2, 5)});
    ShuffleOn(model, songs.at(4), random);
    const QStringList expected = {songs.at(3), songs.at(0), songs.at(4), songs.at(1), songs.at(2)};
    QCOMPARE(model.List7.items(), expected);
    QCOMPARE(model.List3.items(), Names(expected));
    QCOMPARE(random.log, QStringLiteral("sr").repeated(7));
    // The last draw stays selected in the hidden List1; List2 keeps its own selection.
    QCOMPARE(model.List1.selected(), 2);
    QCOMPARE(model.List2.selected(), -1);
    QCOMPARE(model.List7.selected(), 2);
    QCOMPARE(model.List3.selected(), 2);
    QCOMPARE(model.ShuffleIndex, qint16(3));
    QCOMPARE(model.List1.items(), songs);
}

void TestShuffle::onDrawsAgainAfterMinusOne()
{
    PlaylistModel model;
    Load(model, Songs(2));
    ScriptedRandom random({0.0f, DrawFor(1, 2), 0.0f, DrawFor(0, 2)});
    ShuffleOn(model, QStringLiteral("/m/song0.mp3"), random);
    QCOMPARE(model.List7.items(), QStringList({"/m/song1.mp3", "/m/song0.mp3"}));
    QCOMPARE(random.draws, 4);
    QCOMPARE(model.List7.selected(), 1);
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

void TestShuffle::onRandomRegime()
{
    QFETCH(int, n);
    QFETCH(bool, currentPresent);
    PlaylistModel model;
    const QStringList songs = Songs(n);
    Load(model, songs);
    model.PlayIndex = 4;
    const QString current = currentPresent ? songs.at(3) : QStringLiteral("/elsewhere/song3.mp3");
    RandomSource random;
    ShuffleOn(model, current, random);

    QCOMPARE(Sorted(model.List7.items()), Sorted(songs));
    QCOMPARE(model.List3.items(), Names(model.List7.items()));
    QCOMPARE(model.List1.items(), songs);
    QCOMPARE(model.PlayIndex, qint16(4));
    const int row = static_cast<int>(model.List7.items().indexOf(current));
    QCOMPARE(model.List7.selected(), row);
    QCOMPARE(model.List3.selected(), row);
    QCOMPARE(model.ShuffleIndex, PlaylistModel::NextPosition(row, n));
    if (!currentPresent)
        QCOMPARE(model.ShuffleIndex, qint16(0));
}

void TestShuffle::onCopyRegime_data()
{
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
    const QStringList songs = Songs(n);
    Load(model, songs);
    model.PlayIndex = static_cast<qint16>(playIndex);
    model.ShuffleIndex = 42;
    QSignalSpy inserted(&model.List7, &QAbstractItemModel::rowsInserted);
    ScriptedRandom random({0.5f});
    ShuffleOn(model, songs.at(1), random);
    QVERIFY(model.ShuffleMode);
    QCOMPARE(model.List7.items(), songs);
    QCOMPARE(model.List3.items(), model.List2.items());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.List7.selected(), selected);
    QCOMPARE(model.List3.selected(), selected);
    QCOMPARE(model.ShuffleIndex, qint16(42));
    QCOMPARE(random.draws, 0);
}

void TestShuffle::onWithDuplicatesEnds()
{
    PlaylistModel model;
    const QStringList songs = {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/a.mp3", "/m/b.mp3"};
    Load(model, songs);
    // Chosen draws: every copy of a is drawn before b and c; a fourth a is drawn again.
    ScriptedRandom scripted(
        {DrawFor(0, 6), DrawFor(2, 6), DrawFor(4, 6), DrawFor(0, 6), DrawFor(5, 6), DrawFor(1, 6), DrawFor(3, 6)});
    ShuffleOn(model, QStringLiteral("/m/a.mp3"), scripted);
    const QStringList expected = {"/m/a.mp3", "/m/a.mp3", "/m/a.mp3", "/m/b.mp3", "/m/b.mp3", "/m/c.mp3"};
    QCOMPARE(model.List7.items(), expected);
    QCOMPARE(model.List3.items(), Names(expected));
    QCOMPARE(scripted.draws, 7);
    // The last row holding the playing song wins.
    QCOMPARE(model.List7.selected(), 2);
    QCOMPARE(model.ShuffleIndex, qint16(3));

    PlaylistModel again;
    Load(again, songs);
    RandomSource random;
    ShuffleOn(again, QStringLiteral("/m/b.mp3"), random);
    QCOMPARE(Sorted(again.List7.items()), Sorted(songs));
    QCOMPARE(again.List3.items(), Names(again.List7.items()));
    QCOMPARE(again.List7.selected(), static_cast<int>(again.List7.items().lastIndexOf(QStringLiteral("/m/b.mp3"))));
}

void TestShuffle::offLocatesTheCurrentSong()
{
    PlaylistModel model;
    Load(model, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/b.mp3", "/m/d.mp3"});
    ScriptedRandom random({DrawFor(0, 5), DrawFor(1, 5), DrawFor(2, 5), DrawFor(3, 5), DrawFor(4, 5)});
    ShuffleOn(model, QString(), random);
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    ShuffleOff(model, QStringLiteral("/m/b.mp3"));
    QVERIFY(!model.ShuffleMode);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toBool(), false);
    QCOMPARE(model.List7.count(), 0);
    QCOMPARE(model.List3.count(), 0);
    QCOMPARE(model.List1.selected(), 3);
    QCOMPARE(model.List2.selected(), 3);
    QCOMPARE(model.PlayIndex, qint16(4));
}

void TestShuffle::offWithoutTheCurrentSongKeepsTheLastDraw()
{
    PlaylistModel model;
    Load(model, Songs(4));
    ScriptedRandom random({DrawFor(3, 4), DrawFor(0, 4), DrawFor(2, 4), DrawFor(1, 4)});
    ShuffleOn(model, QStringLiteral("/m/song0.mp3"), random);
    QCOMPARE(model.List1.selected(), 1);
    ShuffleOff(model, QStringLiteral("/m/gone.mp3"));
    QCOMPARE(model.List1.selected(), 1);
    QCOMPARE(model.PlayIndex, qint16(2));
}

void TestShuffle::offAfterTheLastSongWraps()
{
    PlaylistModel model;
    Load(model, Songs(3));
    model.PlayIndex = 1;
    ShuffleOff(model, QStringLiteral("/m/song2.mp3"));
    QCOMPARE(model.List1.selected(), 2);
    QCOMPARE(model.PlayIndex, qint16(0));

    PlaylistModel empty;
    empty.PlayIndex = 3;
    ShuffleOff(empty, QStringLiteral("/m/song2.mp3"));
    QCOMPARE(empty.PlayIndex, qint16(0));
}

void TestShuffle::shuffleitRange_data()
{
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
    // Only List1 counts, whatever the shuffled pair holds.
    model.List7.appendMany(Songs(3));
    ScriptedRandom random({r});
    Shuffleit(model, random);
    QCOMPARE(model.ShuffleIndex, static_cast<qint16>(k));
    QCOMPARE(random.log, QStringLiteral("sr"));
}

QTEST_GUILESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"
