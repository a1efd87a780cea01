/*
 * Checks PlaylistModel through its public calls: display names cut from paths, the wrapping next
 * position, the normal and shuffled row models that views read, the row cap on adding, removal by
 * position and how it carries the pick and the shuffled order along, clearing, highlighting and
 * picking, and the mode switches. Small helpers build numbered paths, turn paths into Song values,
 * fill a model one AddSong at a time, and read back every row of a rows model in one role. Each
 * slot builds its own model, so no state passes between slots. Data-driven slots take their rows
 * from the matching _data slot.
 */
#include "playlist/PlaylistModel.h"

#include "Highlights.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace
{

using Pair = PlaylistModel::Pair;

QStringList Numbered(const QString &prefix, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << prefix + QString::number(i) + QStringLiteral(".mp3");
    return texts;
}

QList<Song> Songs(const QStringList &paths)
{
    QList<Song> songs;
    for (const QString &path : paths)
        songs << Song::fromPath(path);
    return songs;
}

// Adds each path with its own AddSong call, unlike AddSongs, so the model sees one addition per
// path, in list order.
void Fill(PlaylistModel &model, const QStringList &paths)
{
    for (const QString &path : paths)
        model.AddSong(path);
}

// Reads column 0 of every row in the given role as text, so a whole order can be compared in one
// QCOMPARE.
QStringList Shown(QAbstractItemModel &rows, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts << rows.data(rows.index(row, 0), role).toString();
    return texts;
}

} // namespace

class TestPlaylistModel : public QObject
{
    Q_OBJECT

private slots:
    void displayName_data();
    void displayName();
    void nextPosition_data();
    void nextPosition();

    void rowsShowBothOrdersAndKeepViewsInformed();
    void addSongsIsOneInsertionUpToTheCap();
    void addSongAtTheCapDoesNothing();
    void songPathOutsideTheOrderIsEmpty();
    void removeSongOutsideTheListChangesNothing_data();
    void removeSongOutsideTheListChangesNothing();
    void removeSongRemovesOneOfTwoEqualPaths();
    void removeSongKeepsTheOtherPositionsOnTheirSongs();
    void plClearKeepsPositionsAndMode();
    void selectSongHighlightsAndPicks();
    void modeSwitchesTellTheWindows();
};

// Each row gives a path and the name expected from it. The name is the text after the last forward
// slash, with case and blanks kept. It is empty when the path ends in a slash or is empty. A
// backslash counts as an ordinary character.
void TestPlaylistModel::displayName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("kept as is") << "/home/ann/Music/My_Song.MP3"
                                << "My_Song.MP3";
    QTest::newRow("no slash") << "song.mp3"
                              << "song.mp3";
    QTest::newRow("ends with slash") << "/home/ann/Music/"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks stay") << "/m/ a b .mp3 "
                                 << " a b .mp3 ";
    QTest::newRow("doubled slash of a join") << "/lists//Rock/a.mp3"
                                             << "a.mp3";
    QTest::newRow("backslash is no separator") << "/m/C:\\x\\a.mp3"
                                               << "C:\\x\\a.mp3";
}

void TestPlaylistModel::displayName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The static DisplayName and Song::name are held to the same rule, so the list boxes and the
    // song records give the same name for a path.
    QCOMPARE(PlaylistModel::DisplayName(path), name);
    QCOMPARE(Song::fromPath(path).name(), name);
}

// NextPosition steps one row forward and wraps past the last row to 0. No selection (-1) starts at
// 0, and so does an empty list. The last two rows use a count of 32767, the largest a qint16
// holds.
void TestPlaylistModel::nextPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::newRow("first") << 0 << 5 << 1;
    QTest::newRow("middle") << 3 << 5 << 4;
    QTest::newRow("last wraps") << 4 << 5 << 0;
    QTest::newRow("only row") << 0 << 1 << 0;
    QTest::newRow("none selected") << -1 << 5 << 0;
    QTest::newRow("none in empty list") << -1 << 0 << 0;
    QTest::newRow("before last of a full list") << 32765 << 32767 << 32766;
    QTest::newRow("last of a full list") << 32766 << 32767 << 0;
}

void TestPlaylistModel::nextPosition()
{
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, next);
    // The int column is cast because QCOMPARE needs both sides of the same type, and NextPosition
    // answers in qint16.
    QCOMPARE(PlaylistModel::NextPosition(position, count), static_cast<qint16>(next));
}

// The list boxes show the names of each order through the rows models, which announce every change in a way
// that views can follow.
void TestPlaylistModel::rowsShowBothOrdersAndKeepViewsInformed()
{
    PlaylistModel model;
    QAbstractItemModel &normal = model.rows(Pair::Normal);
    QAbstractItemModel &shuffled = model.rows(Pair::Shuffled);
    // Fail the test on any inconsistent notification or answer.
    QAbstractItemModelTester normalTester(&normal, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester shuffledTester(&shuffled, QAbstractItemModelTester::FailureReportingMode::QtTest);

    Fill(model, {"/m/a.mp3", "/n/b.mp3", "/m/c.mp3", "/m/d.mp3"});
    model.SetShuffleMode();
    // {3, 0, 9, 2, -1, 1} keeps 3, 0, 2, 1. Entry 9 lies past the four rows and -1 names no row,
    // so both are dropped and the rest keep their order.
    model.SetShuffledOrder({3, 0, 9, 2, -1, 1});
    QCOMPARE(model.shuffledOrder(), QList<int>({3, 0, 2, 1}));
    QCOMPARE(Shown(normal), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
    // Shuffled row i shows the normal row at shuffledOrder()[i], so order 3, 0, 2, 1 gives d, a,
    // c, b.
    QCOMPARE(Shown(shuffled), QStringList({"d.mp3", "a.mp3", "c.mp3", "b.mp3"}));
    // Screen readers find the whole path of a row.
    QCOMPARE(Shown(shuffled, Qt::AccessibleDescriptionRole),
             QStringList({"/m/d.mp3", "/m/a.mp3", "/m/c.mp3", "/n/b.mp3"}));
    QCOMPARE(model.paths(Pair::Shuffled), QStringList({"/m/d.mp3", "/m/a.mp3", "/m/c.mp3", "/n/b.mp3"}));
    // names() of an order must match what its rows model shows.
    QCOMPARE(model.names(Pair::Shuffled), Shown(shuffled));

    // A song added in shuffled mode joins the normal order alone.
    model.AddSong(QStringLiteral("/m/e.mp3"));
    QCOMPARE(model.count(Pair::Normal), 5);
    QCOMPARE(model.count(Pair::Shuffled), 4);
    QCOMPARE(normal.rowCount(), 5);

    // Removing normal row 1 (b) also drops b's entry from the shuffled order and renumbers the
    // rest, so shuffled becomes d, a, c. Row 7 lies past the end and changes nothing.
    model.RemoveSong(1);
    model.RemoveSong(7);
    QCOMPARE(Shown(normal), QStringList({"a.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    QCOMPARE(Shown(shuffled), QStringList({"d.mp3", "a.mp3", "c.mp3"}));

    // Normal mode empties the shuffled rows, and PLClear empties the normal ones. The testers
    // check that both changes reach views consistently.
    model.SetNormalMode();
    QCOMPARE(shuffled.rowCount(), 0);
    model.PLClear();
    QCOMPARE(normal.rowCount(), 0);
}

// One song is added first, so the batch starts at row 1. The 40000 paths exceed the cap, and only
// MaxRows - 1 of them fit.
void TestPlaylistModel::addSongsIsOneInsertionUpToTheCap()
{
    PlaylistModel model;
    model.AddSong(QStringLiteral("first"));
    // The spy starts after the first song, so only the batch is counted.
    QSignalSpy inserted(&model.rows(Pair::Normal), &QAbstractItemModel::rowsInserted);
    model.AddSongs(Songs(Numbered(QStringLiteral("/m/"), 40000)));
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries parent, first and last. The whole batch arrives as one range, from row
    // 1 to MaxRows - 1.
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), PlaylistModel::MaxRows - 1);
    QCOMPARE(model.count(Pair::Normal), PlaylistModel::MaxRows);
    // Row MaxRows - 1 holds batch item MaxRows - 2, because row 0 is taken by "first". The
    // expected /m/32765.mp3 thus puts MaxRows at 32767.
    QCOMPARE(model.SongPath(Pair::Normal, PlaylistModel::MaxRows - 1), QStringLiteral("/m/32765.mp3"));
    QCOMPARE(model.songAt(Pair::Normal, PlaylistModel::MaxRows - 1)->name(), QStringLiteral("32765.mp3"));

    // A batch added to a full list and an empty batch both insert nothing, so the insertion count
    // stays at 1.
    model.AddSongs(Songs({QStringLiteral("/m/beyond.mp3")}));
    model.AddSongs({});
    QCOMPARE(inserted.count(), 1);
}

void TestPlaylistModel::addSongAtTheCapDoesNothing()
{
    PlaylistModel model;
    // A batch fills the list to one under the cap, so the single AddSong takes the last free row
    // and the next AddSong is refused.
    model.AddSongs(Songs(Numbered(QStringLiteral("/m/"), PlaylistModel::MaxRows - 1)));
    model.AddSong(QStringLiteral("/m/last.mp3"));
    QCOMPARE(model.count(Pair::Normal), PlaylistModel::MaxRows);

    model.AddSong(QStringLiteral("/m/beyond.mp3"));
    QCOMPARE(model.count(Pair::Normal), PlaylistModel::MaxRows);
    // The refused song neither replaces the last row nor pushes it out.
    QCOMPARE(model.SongPath(Pair::Normal, PlaylistModel::MaxRows - 1), QStringLiteral("/m/last.mp3"));
    QCOMPARE(model.songAt(Pair::Normal, PlaylistModel::MaxRows - 1)->name(), QStringLiteral("last.mp3"));
}

void TestPlaylistModel::songPathOutsideTheOrderIsEmpty()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3"});
    // A shuffled order of {1} has one row, showing normal row 1 (b).
    model.SetShuffledOrder({1});
    QCOMPARE(model.SongPath(Pair::Normal, 1), QStringLiteral("/m/b.mp3"));
    QCOMPARE(model.SongPath(Pair::Shuffled, 0), QStringLiteral("/m/b.mp3"));
    // Positions below 0, at the row count or past it give an empty path. 32767 is one past the
    // last row a full list can have.
    for (const int position : {-1, 2, 32767})
        QCOMPARE(model.SongPath(Pair::Normal, position), QString());
    for (const int position : {-1, 1})
        QCOMPARE(model.SongPath(Pair::Shuffled, position), QString());
    // Outside the order, songAt gives an empty pointer, not a song.
    QVERIFY(!model.songAt(Pair::Shuffled, 1));
}

void TestPlaylistModel::removeSongOutsideTheListChangesNothing_data()
{
    // Each row gives how many songs to add and a position outside them: the empty list, one past
    // the end, far past the end, and -1 for no selection.
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("position");
    QTest::newRow("empty list") << 0 << 0;
    QTest::newRow("just past the end") << 3 << 3;
    QTest::newRow("far past the end") << 3 << 32767;
    QTest::newRow("none") << 3 << -1;
}

void TestPlaylistModel::removeSongOutsideTheListChangesNothing()
{
    QFETCH(int, songs);
    QFETCH(int, position);
    PlaylistModel model;
    Fill(model, Numbered(QStringLiteral("/m/"), songs));
    // The songs are copied before removal, so the whole list must come back unchanged, not just
    // its size. No rowsRemoved may be sent.
    const QList<Song> before = model.songs();
    QSignalSpy removed(&model.rows(Pair::Normal), &QAbstractItemModel::rowsRemoved);
    model.RemoveSong(position);
    QCOMPARE(model.songs(), before);
    QCOMPARE(removed.count(), 0);
}

void TestPlaylistModel::removeSongRemovesOneOfTwoEqualPaths()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3"});
    // Removal goes by position, not by path. Row 2 is the second /m/a.mp3, so the first copy stays
    // at row 0 and goes only when row 0 is removed.
    model.RemoveSong(2);
    QCOMPARE(model.paths(Pair::Normal), QStringList({"/m/a.mp3", "/m/b.mp3"}));
    QCOMPARE(model.names(Pair::Normal), QStringList({"a.mp3", "b.mp3"}));
    model.RemoveSong(0);
    QCOMPARE(model.paths(Pair::Normal), QStringList({"/m/b.mp3"}));
    QCOMPARE(model.names(Pair::Normal), QStringList({"b.mp3"}));
}

// The picked row and the shuffled order stay on the songs they named; removing the picked song picks none.
void TestPlaylistModel::removeSongKeepsTheOtherPositionsOnTheirSongs()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"});
    // The shuffled order {3, 1, 0, 2} shows d, b, a, c, and picking row 2 picks c.
    model.SetShuffledOrder({3, 1, 0, 2});
    model.PickRow(2);
    // Removing a moves c up to row 1, so the pick follows to 1, and a leaves the shuffled order.
    model.RemoveSong(0);
    QCOMPARE(model.PickedRow(), 1);
    QCOMPARE(model.SongPath(Pair::Normal, model.PickedRow()), QStringLiteral("/m/c.mp3"));
    QCOMPARE(model.paths(Pair::Shuffled), QStringList({"/m/d.mp3", "/m/b.mp3", "/m/c.mp3"}));
    // The normal order is now b, c, d. Row 2 (d) lies after the pick, which stays at 1, and the
    // shuffled order keeps b, c.
    model.RemoveSong(2);
    QCOMPARE(model.PickedRow(), 1);
    // Removing the picked row c leaves nothing picked (-1), and b stays as the only shuffled row.
    model.RemoveSong(1);
    QCOMPARE(model.PickedRow(), -1);
    QCOMPARE(model.paths(Pair::Shuffled), QStringList({"/m/b.mp3"}));
}

void TestPlaylistModel::plClearKeepsPositionsAndMode()
{
    PlaylistModel model;
    Highlights highlights(model);
    Fill(model, {"/m/a.mp3", "/m/b.mp3"});
    model.SetShuffledOrder({1, 0});
    model.SelectSong(Pair::Normal, 1);
    model.SelectSong(Pair::Shuffled, 0);
    // PlayIndex, ShuffleIndex and ShuffleMode are set directly, without the mode calls. PLClear
    // must keep them while it empties both orders, drops the pick and clears both highlights to
    // -1.
    model.PlayIndex = 1;
    model.ShuffleIndex = 2;
    model.ShuffleMode = true;
    model.PLClear();
    QCOMPARE(model.count(Pair::Normal), 0);
    QCOMPARE(model.count(Pair::Shuffled), 0);
    QCOMPARE(model.PickedRow(), -1);
    QCOMPARE(highlights.normal, -1);
    QCOMPARE(highlights.shuffled, -1);
    QCOMPARE(model.PlayIndex, qint16(1));
    QCOMPARE(model.ShuffleIndex, qint16(2));
    QVERIFY(model.ShuffleMode);
    // After the clear, row 0 lies outside the order and gives an empty path.
    QCOMPARE(model.SongPath(Pair::Normal, 0), QString());
}

// SelectSong highlights a row of one order and, in normal order, picks it; ShowSong only highlights.
void TestPlaylistModel::selectSongHighlightsAndPicks()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    model.SetShuffledOrder({2, 0, 1});
    QSignalSpy chosen(&model, &PlaylistModel::songChosen);

    // A shuffled row is highlighted but not picked, because picking follows only the normal order.
    model.SelectSong(Pair::Shuffled, 2);
    QCOMPARE(model.PickedRow(), -1);
    model.SelectSong(Pair::Normal, 1);
    QCOMPARE(model.PickedRow(), 1);
    // ShowSong moves the highlight to row 2 but keeps the pick at 1.
    model.ShowSong(Pair::Normal, 2);
    QCOMPARE(model.PickedRow(), 1);
    // A row outside the order highlights none; in normal order it picks none.
    model.ShowSong(Pair::Shuffled, 3);
    // Row 5 lies past the three rows, so the pick drops to -1 rather than staying at 1.
    model.SelectSong(Pair::Normal, 5);
    QCOMPARE(model.PickedRow(), -1);
    // PickRow changes the pick without sending songChosen, as the five signals below show.
    model.PickRow(2);
    QCOMPARE(model.PickedRow(), 2);

    QList<QPair<Pair, int>> seen;
    for (const QList<QVariant> &arguments : chosen)
        seen.append({arguments.at(0).value<Pair>(), arguments.at(1).toInt()});
    // Each SelectSong and ShowSong sends one songChosen with its order and row. A row outside the
    // order is reported as -1.
    const QList<QPair<Pair, int>> expected = {
        {Pair::Shuffled, 2}, {Pair::Normal, 1}, {Pair::Normal, 2}, {Pair::Shuffled, -1}, {Pair::Normal, -1}};
    QCOMPARE(seen, expected);
}

void TestPlaylistModel::modeSwitchesTellTheWindows()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3"});
    // The spy starts before the switch on, so it catches both switches.
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    model.SetShuffleMode();
    QVERIFY(model.ShuffleMode);
    model.SetShuffledOrder({0});

    // A window reacting to the switch back already finds the shuffled order empty.
    int shuffledRowsSeen = -1;
    // The lambda reads both the count and the rows model when the signal arrives. It finds them
    // empty only if the shuffled order was emptied before the signal was sent.
    connect(&model, &PlaylistModel::shuffleModeChanged, this,
            [&](bool) { shuffledRowsSeen = model.count(Pair::Shuffled) + model.rows(Pair::Shuffled).rowCount(); });
    model.SetNormalMode();
    QVERIFY(!model.ShuffleMode);
    QCOMPARE(shuffledRowsSeen, 0);
    QCOMPARE(model.count(Pair::Normal), 1);
    // Each switch emits once, true then false. SetShuffledOrder between them emits no mode change.
    QCOMPARE(mode.count(), 2);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(mode.at(1).at(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TestPlaylistModel)
#include "tst_playlistmodel.moc"
