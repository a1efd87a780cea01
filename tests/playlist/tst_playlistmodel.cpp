#include "playlist/PlaylistModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace
{

QStringList Numbered(const QString &prefix, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << prefix + QString::number(i) + QStringLiteral(".mp3");
    return texts;
}

void Fill(PlaylistModel &model, const QStringList &paths)
{
    for (const QString &path : paths)
        model.AddSong(path);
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

    void songListKeepsViewsInformed();
    void songListSelectionFollowsItsRow();
    void appendManyIsOneInsertion();

    void addSongKeepsPairsInStep();
    void addSongAtTheCapDoesNothing();
    void removeSongOutsideTheListChangesNothing_data();
    void removeSongOutsideTheListChangesNothing();
    void removeSongRemovesOneOfTwoEqualPaths();
    void rebuildNames();
    void plClearKeepsPositionsAndMode();
    void selectSongSelectsOnePair();
    void modeSwitchesTellTheWindows();
};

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
    QCOMPARE(PlaylistModel::DisplayName(path), name);
}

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
    QCOMPARE(PlaylistModel::NextPosition(position, count), static_cast<qint16>(next));
}

void TestPlaylistModel::songListKeepsViewsInformed()
{
    SongList list;
    // Fails the test on any inconsistent notification or answer.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.append(QStringLiteral("a"));
    list.appendMany({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    list.removeAt(1);
    list.removeAt(7);
    list.removeAt(-1);
    QCOMPARE(list.items(), QStringList({"a", "c", "d"}));
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(list.data(list.index(2)).toString(), QStringLiteral("d"));
    QCOMPARE(list.at(2), QStringLiteral("d"));
    QCOMPARE(list.at(3), QString());
    QCOMPARE(list.at(-1), QString());
    list.clear();
    QCOMPARE(list.count(), 0);
    list.appendMany({});
    QCOMPARE(list.count(), 0);
}

void TestPlaylistModel::songListSelectionFollowsItsRow()
{
    SongList list;
    list.appendMany({"a", "b", "c", "d"});
    QSignalSpy changed(&list, &SongList::selectedChanged);
    QCOMPARE(list.selected(), -1);

    list.setSelected(2);
    list.removeAt(0);
    QCOMPARE(list.selected(), 1);
    QCOMPARE(list.at(list.selected()), QStringLiteral("c"));
    list.removeAt(2);
    QCOMPARE(list.selected(), 1);
    list.removeAt(1);
    QCOMPARE(list.selected(), -1);

    QCOMPARE(list.items(), QStringList({"b"}));
    list.setSelected(0);
    list.setSelected(1);
    QCOMPARE(list.selected(), -1);
    list.setSelected(0);
    list.setSelected(0);
    list.clear();
    QCOMPARE(list.selected(), -1);

    QList<int> seen;
    for (const QList<QVariant> &arguments : changed)
        seen << arguments.at(0).toInt();
    QCOMPARE(seen, QList<int>({2, 1, -1, 0, -1, 0, -1}));
}

void TestPlaylistModel::appendManyIsOneInsertion()
{
    SongList list;
    list.append(QStringLiteral("first"));
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.appendMany(Numbered(QStringLiteral("/m/"), 40000));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), SongList::MaxRows - 1);
    QCOMPARE(list.count(), SongList::MaxRows);
    QCOMPARE(list.at(SongList::MaxRows - 1), QStringLiteral("/m/32765.mp3"));
}

void TestPlaylistModel::addSongKeepsPairsInStep()
{
    PlaylistModel model;
    model.AddSong(QStringLiteral("/m/a.mp3"));
    model.AddSong(QStringLiteral("/n/a.mp3"));
    model.AddSong(QStringLiteral("/m/"));
    QCOMPARE(model.List1.items(), QStringList({"/m/a.mp3", "/n/a.mp3", "/m/"}));
    QCOMPARE(model.List2.items(), QStringList({"a.mp3", "a.mp3", ""}));
    QCOMPARE(model.List7.count(), 0);
    QCOMPARE(model.List3.count(), 0);
}

void TestPlaylistModel::addSongAtTheCapDoesNothing()
{
    PlaylistModel model;
    model.List1.appendMany(Numbered(QStringLiteral("/m/"), PlaylistModel::MaxRows - 1));
    model.RebuildNames();
    model.AddSong(QStringLiteral("/m/last.mp3"));
    QCOMPARE(model.List1.count(), PlaylistModel::MaxRows);
    QCOMPARE(model.List2.count(), PlaylistModel::MaxRows);

    model.AddSong(QStringLiteral("/m/beyond.mp3"));
    QCOMPARE(model.List1.count(), PlaylistModel::MaxRows);
    QCOMPARE(model.List2.count(), PlaylistModel::MaxRows);
    QCOMPARE(PlaylistModel::SongPath(model.List1, PlaylistModel::MaxRows - 1), QStringLiteral("/m/last.mp3"));
    QCOMPARE(model.List2.at(PlaylistModel::MaxRows - 1), QStringLiteral("last.mp3"));
}

void TestPlaylistModel::removeSongOutsideTheListChangesNothing_data()
{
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
    const QStringList paths = model.List1.items();
    const QStringList names = model.List2.items();
    model.RemoveSong(position);
    QCOMPARE(model.List1.items(), paths);
    QCOMPARE(model.List2.items(), names);
}

void TestPlaylistModel::removeSongRemovesOneOfTwoEqualPaths()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3"});
    model.RemoveSong(2);
    QCOMPARE(model.List1.items(), QStringList({"/m/a.mp3", "/m/b.mp3"}));
    QCOMPARE(model.List2.items(), QStringList({"a.mp3", "b.mp3"}));
    model.RemoveSong(0);
    QCOMPARE(model.List1.items(), QStringList({"/m/b.mp3"}));
    QCOMPARE(model.List2.items(), QStringList({"b.mp3"}));
}

void TestPlaylistModel::rebuildNames()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3"});
    QSignalSpy inserted(&model.List2, &QAbstractItemModel::rowsInserted);
    model.RebuildNames();
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.List2.items(), QStringList({"a.mp3", "b.mp3"}));

    // Paths added to List1 alone join List2 at its end, in one insertion.
    model.List1.appendMany({"/x/c.mp3", "/x/d.mp3"});
    model.RebuildNames();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.List2.items(), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));

    model.PLClear();
    model.List1.appendMany({"/y/e.mp3", "f.mp3"});
    model.RebuildNames();
    QCOMPARE(model.List2.items(), QStringList({"e.mp3", "f.mp3"}));
}

void TestPlaylistModel::plClearKeepsPositionsAndMode()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3"});
    model.List7.appendMany(model.List1.items());
    model.List3.appendMany(model.List2.items());
    model.SelectSong(PlaylistModel::Pair::Normal, 1);
    model.PlayIndex = 1;
    model.ShuffleIndex = 2;
    model.ShuffleMode = true;
    model.PLClear();
    for (const SongList *list : {&model.List1, &model.List2, &model.List7, &model.List3})
        QCOMPARE(list->count(), 0);
    QCOMPARE(model.List1.selected(), -1);
    QCOMPARE(model.PlayIndex, qint16(1));
    QCOMPARE(model.ShuffleIndex, qint16(2));
    QVERIFY(model.ShuffleMode);
    QCOMPARE(PlaylistModel::SongPath(model.List1, 0), QString());
}

void TestPlaylistModel::selectSongSelectsOnePair()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    model.List7.appendMany(model.List1.items());
    model.List3.appendMany(model.List2.items());
    model.SelectSong(PlaylistModel::Pair::Shuffled, 2);
    QCOMPARE(model.List7.selected(), 2);
    QCOMPARE(model.List3.selected(), 2);
    QCOMPARE(model.List1.selected(), -1);
    model.SelectSong(PlaylistModel::Pair::Normal, 1);
    QCOMPARE(model.List1.selected(), 1);
    QCOMPARE(model.List2.selected(), 1);
    QCOMPARE(model.List7.selected(), 2);
    model.SelectSong(PlaylistModel::Pair::Normal, -1);
    QCOMPARE(model.List1.selected(), -1);
    QCOMPARE(model.List2.selected(), -1);
}

void TestPlaylistModel::modeSwitchesTellTheWindows()
{
    PlaylistModel model;
    Fill(model, {"/m/a.mp3"});
    QSignalSpy mode(&model, &PlaylistModel::shuffleModeChanged);
    model.SetShuffleMode();
    QVERIFY(model.ShuffleMode);
    model.List7.appendMany(model.List1.items());
    model.List3.appendMany(model.List2.items());

    // A window reacting to the switch back already finds the shuffled pair empty.
    int shuffledRowsSeen = -1;
    connect(&model, &PlaylistModel::shuffleModeChanged, this,
            [&](bool) { shuffledRowsSeen = model.List7.count() + model.List3.count(); });
    model.SetNormalMode();
    QVERIFY(!model.ShuffleMode);
    QCOMPARE(shuffledRowsSeen, 0);
    QCOMPARE(model.List1.count(), 1);
    QCOMPARE(model.List2.count(), 1);
    QCOMPARE(mode.count(), 2);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(mode.at(1).at(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TestPlaylistModel)
#include "tst_playlistmodel.moc"
