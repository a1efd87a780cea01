// The playlist window's directory panel driven through its real widgets: the drive, folder and file lists, the
// Load Directory and Cancel buttons, and the search of every drive behind the window's Searchcpu button, with
// real MP3 files played by the real engine into a fake output at the pace of a clock the test steps.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "components/MSound.h"
#include "core/FileName.h"
#include "playback/Player.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/FileListBox.h"
#include "playlist/FolderListBox.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "preferences/Preferences.h"
#include "support/Fixtures.h"
#include "support/NamedByBytes.h"
#include "support/ProgramDoubles.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace
{

const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// A fresh program playing on the fake sound, with a private settings file and recorded messages; its playlist
// window shown.
struct Harness : TestProgram {
    explicit Harness(const QString &loadDirectoryChoice = {}) : TestProgram({0.5f}, std::nullopt, Sound::Fake)
    {
        if (!loadDirectoryChoice.isEmpty())
            program->settings().WriteSettingText(Root, QStringLiteral("String Value3"), loadDirectoryChoice);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    frmPlaylist &window() { return program->playlistWindow(); }
    DirectoryPanel &panel() { return *window().directoryPanel(); }

    // A folder of songs (real MP3s under the names given) beside other files the panel must not list.
    QString songFolder(const QString &name, const QStringList &songs)
    {
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/sub.mp3"));
        const QStringList tones = {QStringLiteral("short_a_440.mp3"), QStringLiteral("short_b_880.mp3")};
        for (int i = 0; i < songs.size(); ++i)
            QFile::copy(fixtures::path(tones.at(i % 2)), folder + u'/' + songs.at(i));
        touch(folder + QStringLiteral("/notes.txt"));
        touch(folder + QStringLiteral("/.hidden.mp3"));
        return folder;
    }

    void openPanel() { release(window().LoadDir); }

    // A press of Searchcpu that starts a search, and the search's end: true once the search has reported.
    bool searchByButton()
    {
        QSignalSpy ended(&player().transport().engine(), &MSound::SearchEnded);
        release(window().Searchcpu);
        return ended.wait(60000);
    }

    static void release(SkinImage *button)
    {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!button->isShown());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
    }

    void clickFile(int row)
    {
        FileListBox *files = panel().File1;
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(row)).center());
    }

    void loadDirectory()
    {
        openPanel();
        QVERIFY(panel().isVisible());
        QTest::mouseClick(panel().Command1, Qt::LeftButton);
        QVERIFY(!panel().isVisible());
    }

    QStringList paths() const { return program->playlist().paths(PlaylistModel::Pair::Normal); }
    QStringList names() const { return program->playlist().names(PlaylistModel::Pair::Normal); }
};

// Double-clicks the folder list's entry for a folder.
bool enterFolder(FolderListBox *folders, const QString &path)
{
    for (QTreeWidgetItemIterator it(folders); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == path) {
            folders->scrollToItem(*it);
            const QPoint at = folders->visualItemRect(*it).center();
            QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

QStringList under(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths << folder + u'/' + name;
    return paths;
}

bool waitCursorShown()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// What the engine's search finds under its roots, straight from the engine.
QStringList searchedFiles(MSound &engine)
{
    QSignalSpy ended(&engine, &MSound::SearchEnded);
    engine.SearchFiles();
    if (!ended.wait(60000))
        return {};
    return ended.at(0).at(0).toStringList();
}

} // namespace

class TestDirectoryPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void panelOpensAboveTheListsAndCancelKeepsClickedSongs();
    void clicksAddSongsFromTheListedFolder();
    void namesThatAreNotUtf8();
    void loadDirectoryFollowsThePreference_data();
    void loadDirectoryFollowsThePreference();
    void loadDirectoryAfterAClickAndPressedTwice_data();
    void loadDirectoryAfterAClickAndPressedTwice();
    void eachVolumeKeepsItsCurrentFolder();
    void driveNotReadyReturnsToTheFoldersDrive();
    void rememberedPlacesApplyOrFail();
    void searchAppendsThenStopsThenSearchesAgain();
    void searchFindingNothingLeavesTheListAndFlag();
    void secondPressStopsARunningSearch();
    void searchStopsAtTheListLimit();
    void alternativeLayout();

private:
    QTemporaryDir home_;
};

void TestDirectoryPanel::initTestCase()
{
    // The panel opens on the home folder; give it one of the test's own.
    QVERIFY(home_.isValid());
    qputenv("HOME", home_.path().toUtf8());
}

void TestDirectoryPanel::panelOpensAboveTheListsAndCancelKeepsClickedSongs()
{
    Harness h;
    DirectoryPanel &panel = h.panel();
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.dirPath(), QDir::cleanPath(home_.path()));
    QCOMPARE(panel.filePath(), panel.dirPath());

    const QString folder = h.songFolder(QStringLiteral("songs"), {QStringLiteral("a.mp3")});
    QVERIFY(panel.setDirPath(folder));
    // Opening brings the list of mounted volumes up to date and keeps the drive chosen.
    const QString drive = panel.drive();
    QVERIFY(!drive.isEmpty());
    // The folder pictures are taken from the icon theme only once the list shows.
    auto folderIcons = [&panel] {
        QList<bool> icons;
        for (QTreeWidgetItemIterator it(panel.Dir1); *it; ++it)
            icons << !(*it)->icon(0).isNull();
        return icons;
    };
    QVERIFY(!folderIcons().isEmpty());
    QVERIFY(!folderIcons().contains(true));
    h.openPanel();
    QVERIFY(panel.isVisible());
    QVERIFY(!folderIcons().contains(false));
    // Listed again while shown, the folders take their pictures at once.
    QVERIFY(panel.setDirPath(folder));
    QVERIFY(!folderIcons().contains(false));
    QCOMPARE(panel.drive(), drive);
    QCOMPARE(panel.Drive1->currentText(), drive);
    QVERIFY(h.window().LoadDir->isShown());
    // The panel lies over the name list, so a click there reaches the panel.
    const QPoint overList = h.window().List2->geometry().center();
    QWidget *hit = h.window().childAt(overList);
    QVERIFY(hit == &panel || panel.isAncestorOf(hit));

    h.clickFile(0);
    QTest::mouseClick(panel.Command2, Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QCOMPARE(h.paths(), under(folder, {QStringLiteral("a.mp3")}));
    QCOMPARE(h.names(), QStringList{QStringLiteral("a.mp3")});
}

void TestDirectoryPanel::clicksAddSongsFromTheListedFolder()
{
    Harness h;
    const QString folder = h.songFolder(
        QStringLiteral("songs"), {QStringLiteral("c.Mp3.part"), QStringLiteral("B.MP3"), QStringLiteral("a.mp3")});
    DirectoryPanel &panel = h.panel();
    QVERIFY(panel.setDirPath(folder));
    h.openPanel();
    // Names holding ".mp3" in any case, in name order; not the hidden file, the text file or the folder.
    const QStringList listed = {QStringLiteral("a.mp3"), QStringLiteral("B.MP3"), QStringLiteral("c.Mp3.part")};
    QStringList shown;
    for (int i = 0; i < panel.File1->count(); ++i)
        shown << panel.File1->fileName(i);
    QCOMPARE(shown, listed);
    QCOMPARE(panel.File1->listIndex(), -1);

    // The same file twice is two songs; the keyboard's move adds the next file; nothing plays.
    h.clickFile(1);
    h.clickFile(1);
    panel.File1->setFocus();
    QTest::keyClick(panel.File1, Qt::Key_Down);
    QCOMPARE(panel.File1->listIndex(), 2);
    QCOMPARE(h.paths(), under(folder, {listed[1], listed[1], listed[2]}));
    QCOMPARE(h.names(), (QStringList{listed[1], listed[1], listed[2]}));
    QVERIFY(h.program->transport().CurrentFile.isEmpty());

    // While the shuffled order is on, clicks go to the normal order only.
    h.model().SetShuffledOrder({2});
    h.model().SetShuffleMode();
    h.clickFile(0);
    QCOMPARE(h.paths().size(), 4);
    QCOMPARE(h.names().last(), listed[0]);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Shuffled), under(folder, {listed[2]}));
}

// A folder and a song whose names are not UTF-8: the lists show U+FFFD for each byte that is no text, and the
// song is added, and plays, by its very bytes.
void TestDirectoryPanel::namesThatAreNotUtf8()
{
    Harness h(QStringLiteral("Yes"));
    const QByteArray folder = QFile::encodeName(h.dir.path()) + "/caf\xE9";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    // Removed by its bytes: the temporary folder's own clean-up cannot spell it.
    const auto removeFolder = qScopeGuard([&folder] { ::rmdir(folder.constData()); });
    const NamedByBytes song(fixtures::path(QStringLiteral("short_a_440.mp3")), folder + "/\xFF song.mp3");
    QVERIFY(song.made());

    DirectoryPanel &panel = h.panel();
    QVERIFY(panel.setDirPath(filename::decode(folder)));
    QCOMPARE(panel.Dir1->currentItem()->text(0), QStringLiteral("caf\uFFFD"));
    QCOMPARE(panel.File1->count(), 1);
    QCOMPARE(panel.File1->item(0)->text(), QStringLiteral("\uFFFD song.mp3"));

    h.loadDirectory();
    QCOMPARE(h.paths(), QStringList({song.path()}));
    QCOMPARE(h.names(), QStringList({QStringLiteral("\uFFFD song.mp3")}));
    QCOMPARE(h.program->transport().CurrentFile, song.path());
    QVERIFY(h.playOn(200ms));
    QVERIFY(h.player().transport().engine().SongPosition() > 100);
    QVERIFY(h.sound->server.summary().soundingFrames > 0);

    h.openPanel();
    h.clickFile(0);
    QCOMPARE(h.paths(), QStringList({song.path(), song.path()}));
    h.player().transport().engine().Stop();
}

void TestDirectoryPanel::loadDirectoryFollowsThePreference_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("newList");
    // Whether the preferences window is loaded before the command.
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Yes") << "Yes" << true << true;
    QTest::newRow("nothing stored") << QString() << true << true;
    QTest::newRow("nothing stored, preferences not loaded") << QString() << true << false;
    QTest::newRow("No") << "No" << false << true;
    QTest::newRow("yes in lower case, preferences not loaded") << "yes" << false << false;
}

void TestDirectoryPanel::loadDirectoryFollowsThePreference()
{
    QFETCH(QString, stored);
    QFETCH(bool, newList);
    QFETCH(bool, loaded);
    Harness h(stored);
    if (loaded) {
        h.program->preferences();
    }
    const QStringList songs = {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")};
    const QString folder = h.songFolder(QStringLiteral("songs"), songs);
    QVERIFY(h.panel().setDirPath(folder));

    // A song plays from a loaded playlist, in shuffled order.
    const QString playing = fixtures::path(QStringLiteral("tone440_stereo_44100_cbr128.mp3"));
    h.model().AddSong(playing);
    h.model().AddSong(fixtures::path(QStringLiteral("short_b_880.mp3")));
    h.model().SetShuffledOrder({0, 1});
    h.model().SetShuffleMode();
    h.model().ShuffleIndex = 0;
    h.window().Playit();
    QCOMPARE(h.program->transport().CurrentFile, playing);
    h.program->PlaylistFile = QStringLiteral("/lists/old.m3u");
    const qint16 playIndexBefore = h.model().PlayIndex;

    h.loadDirectory();
    // Only a new list touches the preferences window, which loads it when it is not loaded yet.
    QCOMPARE(h.program->hasPreferences(), loaded || newList);
    QVERIFY(!h.model().ShuffleMode);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Shuffled), 0);
    QVERIFY(h.window().List2->isVisible());
    QVERIFY(h.window().add1->isShown());
    // The stored choice is read, never written.
    QCOMPARE(h.program->settings().ReadSettingText(Root, QStringLiteral("String Value3")),
             stored.isEmpty() ? QStringLiteral("Error") : stored);

    if (newList) {
        QCOMPARE(h.paths(), under(folder, songs));
        QCOMPARE(h.names(), songs);
        QVERIFY(h.program->PlaylistFile.isEmpty());
        Preferences &preferences = h.program->preferences();
        QVERIFY(!preferences.OptLoad2->isChecked());
        QVERIFY(!preferences.OptLoad->isChecked() || stored == QLatin1String("Yes"));
        // The first file of the folder starts, and PlayIndex names the one after it.
        QCOMPARE(h.program->transport().CurrentFile, folder + QStringLiteral("/a.mp3"));
        QCOMPARE(h.model().PlayIndex, qint16(1));
        QCOMPARE(h.window().List2->selectedRow(), 0);
        QVERIFY(h.player().pauseKey->isShown());
        QVERIFY(h.playOn(200ms));
        QVERIFY(h.player().transport().engine().SongPosition() > 100);
        QCOMPARE(h.sound->server.summary().titles.back(), QStringLiteral("a.mp3"));
    } else {
        const QStringList before = {playing, fixtures::path(QStringLiteral("short_b_880.mp3"))};
        QCOMPARE(h.paths(), before + under(folder, songs));
        QCOMPARE(h.names().mid(2), songs);
        QCOMPARE(h.program->PlaylistFile, QStringLiteral("/lists/old.m3u"));
        if (loaded) {
            QVERIFY(h.program->preferences().OptLoad2->isChecked());
        }
        // The song goes on playing.
        QCOMPARE(h.program->transport().CurrentFile, playing);
        QCOMPARE(h.model().PlayIndex, playIndexBefore);
        const qint32 at = h.player().transport().engine().SongPosition();
        QVERIFY(h.playOn(200ms));
        QVERIFY(h.player().transport().engine().SongPosition() > at + 100);
        QCOMPARE(h.sound->server.summary().starts, 1);
    }
    h.player().transport().engine().Stop();
}

void TestDirectoryPanel::loadDirectoryAfterAClickAndPressedTwice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("new list") << "Yes";
    QTest::newRow("add to the list") << "No";
}

void TestDirectoryPanel::loadDirectoryAfterAClickAndPressedTwice()
{
    QFETCH(QString, stored);
    const bool newList = stored == QLatin1String("Yes");
    Harness h(stored);
    const QStringList songs = {QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), QStringLiteral("3.mp3"),
                               QStringLiteral("4.mp3"), QStringLiteral("5.mp3")};
    const QString folder = h.songFolder(QStringLiteral("songs"), songs);
    QVERIFY(h.panel().setDirPath(folder));
    h.openPanel();
    h.clickFile(2);
    QCOMPARE(h.paths(), under(folder, {songs[2]}));

    // The files after the clicked third one; in a new list the clicked one is gone with the old list.
    h.loadDirectory();
    const QStringList expected = under(folder, newList ? songs.mid(3) : songs.mid(2));
    QCOMPARE(h.paths(), expected);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), expected.size());
    QCOMPARE(h.program->transport().CurrentFile, newList ? folder + QStringLiteral("/4.mp3") : QString());
    if (newList) {
        QVERIFY(h.playOn(200ms));
        QVERIFY(h.player().transport().engine().SongPosition() > 100);
    }

    // The selection already stands on the last file: nothing more comes. A new list is then empty, and its
    // start finds nothing to play.
    h.loadDirectory();
    QCOMPARE(h.paths(), newList ? QStringList() : expected);
    QCOMPARE(h.names().size(), h.paths().size());
    if (newList) {
        QVERIFY(h.program->transport().CurrentFile.isEmpty());
        QCOMPARE(h.model().PlayIndex, qint16(0));
        // The song that played is over: its output stopped, and no time passes for it.
        QTRY_VERIFY_WITH_TIMEOUT(h.sound->server.summary().stops >= 1, Harness::EngineDeadlineMs);
        QVERIFY(h.stepClock(200ms));
        QTest::qWait(200);
        QCOMPARE(h.player().transport().engine().SongPosition(), 0);
    }
}

void TestDirectoryPanel::eachVolumeKeepsItsCurrentFolder()
{
    Harness h;
    DirectoryPanel &panel = h.panel();
    const QString a = h.songFolder(QStringLiteral("volA"), {QStringLiteral("a.mp3")});
    const QString b = h.dir.filePath(QStringLiteral("volB"));
    QVERIFY(QDir().mkpath(a + QStringLiteral("/inner")));
    QVERIFY(QDir().mkpath(b));
    QVERIFY(QFile::copy(fixtures::path(QStringLiteral("short_a_440.mp3")), a + QStringLiteral("/inner/deep.mp3")));
    panel.setDrives({{QStringLiteral("/"), {}}, {a, QStringLiteral("ALPHA")}, {b, {}}});
    QCOMPARE(panel.Drive1->count(), 3);
    QCOMPARE(panel.Drive1->itemText(1), a + QStringLiteral(" [ALPHA]"));
    QCOMPARE(panel.drive(), QStringLiteral("/"));
    h.openPanel();

    // A volume first shows its root; the file list follows the folder list.
    panel.Drive1->setFocus();
    QTest::keyClick(panel.Drive1, Qt::Key_Down);
    QCOMPARE(panel.drive(), a + QStringLiteral(" [ALPHA]"));
    QCOMPARE(panel.dirPath(), a);
    QCOMPARE(panel.filePath(), a);
    QCOMPARE(panel.File1->count(), 1);

    QVERIFY(enterFolder(panel.Dir1, a + QStringLiteral("/inner")));
    QCOMPARE(panel.dirPath(), a + QStringLiteral("/inner"));
    QCOMPARE(panel.File1->fileName(0), QStringLiteral("deep.mp3"));
    // Folders are entered by a double click; the parent is listed above the current folder.
    QVERIFY(enterFolder(panel.Dir1, a));
    QCOMPARE(panel.dirPath(), a);
    QVERIFY(enterFolder(panel.Dir1, a + QStringLiteral("/inner")));

    QTest::keyClick(panel.Drive1, Qt::Key_Down);
    QCOMPARE(panel.dirPath(), b);
    QCOMPARE(panel.File1->count(), 0);
    // The system root opens on the home folder.
    QTest::keyClick(panel.Drive1, Qt::Key_Home);
    QCOMPARE(panel.drive(), QStringLiteral("/"));
    QCOMPARE(panel.dirPath(), QDir::cleanPath(home_.path()));
    // Back on the first volume, its folder is the one left there.
    QTest::keyClick(panel.Drive1, Qt::Key_Down);
    QCOMPARE(panel.dirPath(), a + QStringLiteral("/inner"));
    QVERIFY(h.messages->texts.isEmpty());
}

void TestDirectoryPanel::driveNotReadyReturnsToTheFoldersDrive()
{
    Harness h;
    DirectoryPanel &panel = h.panel();
    const QString a = h.songFolder(QStringLiteral("volA"), {QStringLiteral("a.mp3")});
    const QString gone = h.dir.filePath(QStringLiteral("unplugged"));
    panel.setDrives({{QStringLiteral("/"), {}}, {a, {}}, {gone, QStringLiteral("STICK")}});
    QVERIFY(panel.setDrive(a));
    QCOMPARE(panel.dirPath(), a);
    h.openPanel();
    h.clickFile(0);

    panel.Drive1->setFocus();
    QTest::keyClick(panel.Drive1, Qt::Key_Down);
    QCOMPARE(h.messages->texts, QStringList{QStringLiteral("Drive ") + gone + QStringLiteral(" [STICK] not ready")});
    QCOMPARE(panel.drive(), a);
    QCOMPARE(panel.Drive1->currentText(), a);
    QCOMPARE(panel.dirPath(), a);
    // The file list and its selection are as they were.
    QCOMPARE(panel.File1->listIndex(), 0);

    // Restoring a stored drive that is not ready tells the same, once.
    h.messages->texts.clear();
    QVERIFY(panel.setDrive(gone + QStringLiteral(" [STICK]")));
    QCOMPARE(h.messages->texts.size(), 1);
    QCOMPARE(panel.drive(), a);
}

void TestDirectoryPanel::rememberedPlacesApplyOrFail()
{
    Harness h;
    DirectoryPanel &panel = h.panel();
    const QString a = h.songFolder(QStringLiteral("volA"), {QStringLiteral("a.mp3")});
    const QString other = h.songFolder(QStringLiteral("other"), {QStringLiteral("x.mp3"), QStringLiteral("y.mp3")});
    panel.setDrives({{QStringLiteral("/"), {}}, {a, QStringLiteral("ALPHA")}});

    // As start-up applies them: the drive, the folder, then the file list's own folder.
    QVERIFY(panel.setDrive(a + QStringLiteral(" [ALPHA]")));
    QVERIFY(panel.setDirPath(a));
    QVERIFY(panel.setFilePath(other + u'/'));
    QCOMPARE(panel.drive(), a + QStringLiteral(" [ALPHA]"));
    QCOMPARE(panel.dirPath(), a);
    QCOMPARE(panel.filePath(), other);
    // A click adds the file from the folder it is listed from.
    h.openPanel();
    h.clickFile(1);
    QCOMPARE(h.paths(), QStringList{other + QStringLiteral("/y.mp3")});

    // "Error" (nothing stored) and places that are gone are skipped without a word.
    const QString missing = h.dir.filePath(QStringLiteral("missing"));
    QVERIFY(!panel.setDrive(QStringLiteral("Error")));
    QVERIFY(!panel.setDrive(missing));
    QVERIFY(!panel.setDirPath(QStringLiteral("Error")));
    QVERIFY(!panel.setDirPath(missing));
    QVERIFY(!panel.setFilePath(missing));
    QVERIFY(!panel.setFilePath(other + QStringLiteral("/x.mp3")));
    QCOMPARE(panel.drive(), a + QStringLiteral(" [ALPHA]"));
    QCOMPARE(panel.dirPath(), a);
    QCOMPARE(panel.filePath(), other);
    QCOMPARE(panel.File1->listIndex(), 1);
    QVERIFY(h.messages->texts.isEmpty());
}

void TestDirectoryPanel::searchAppendsThenStopsThenSearchesAgain()
{
    Harness h;
    const QString tree = h.dir.filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/x/y")));
    for (const QString &name : {QStringLiteral("/one.mp3"), QStringLiteral("/x/TWO.MP3"), QStringLiteral("/x/y/3.mp3"),
                                QStringLiteral("/x/y/skip.wav")})
        QVERIFY(touch(tree + name));
    MSound &engine = h.player().transport().engine();
    engine.SetSearchRoots({tree});
    const QStringList found = searchedFiles(engine);
    QCOMPARE(found.size(), 3);
    h.model().AddSong(QStringLiteral("/before.mp3"));

    QSignalSpy ended(&engine, &MSound::SearchEnded);
    Harness::release(h.window().Searchcpu);
    // The press returns at once, with the search under way and the window waiting for it.
    QVERIFY(engine.IsSearching() && waitCursorShown());
    QCOMPARE(h.paths(), QStringList{QStringLiteral("/before.mp3")});
    QVERIFY(ended.wait(60000));
    QCOMPARE(h.paths(), QStringList{QStringLiteral("/before.mp3")} + found);
    QStringList names = {QStringLiteral("before.mp3")};
    for (const QString &path : found)
        names << PlaylistModel::DisplayName(path);
    QCOMPARE(h.names(), names);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(h.window().Searchcpu->isShown());
    QVERIFY(h.program->transport().CurrentFile.isEmpty());
    // A search that ran to its end leaves the flag set: the next press only stops.
    QVERIFY(h.panel().searching());
    Harness::release(h.window().Searchcpu);
    QVERIFY(!h.panel().searching());
    QCOMPARE(h.paths().size(), 4);
    // The third press searches again and appends the same files once more.
    QVERIFY(h.searchByButton());
    QCOMPARE(h.paths(), QStringList{QStringLiteral("/before.mp3")} + found + found);
    QCOMPARE(h.names().size(), 7);
}

void TestDirectoryPanel::searchFindingNothingLeavesTheListAndFlag()
{
    Harness h;
    const QString tree = h.dir.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/deeper")));
    QVERIFY(touch(tree + QStringLiteral("/deeper/song.mp3.part")));
    h.player().transport().engine().SetSearchRoots({tree});
    h.model().AddSong(QStringLiteral("/kept.mp3"));

    QVERIFY(h.searchByButton());
    QCOMPARE(h.paths(), QStringList{QStringLiteral("/kept.mp3")});
    QCOMPARE(h.names(), QStringList{QStringLiteral("kept.mp3")});
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(h.window().Searchcpu->isShown());
    QVERIFY(h.panel().searching());

    // Files that turn up now are found only by the press after the one that clears the flag.
    QVERIFY(touch(tree + QStringLiteral("/late.mp3")));
    Harness::release(h.window().Searchcpu);
    QCOMPARE(h.paths().size(), 1);
    QVERIFY(h.searchByButton());
    QCOMPARE(h.paths(), (QStringList{QStringLiteral("/kept.mp3"), tree + QStringLiteral("/late.mp3")}));
    QCOMPARE(h.names().size(), 2);
}

void TestDirectoryPanel::secondPressStopsARunningSearch()
{
    Harness h;
    // Enough folders that the walk is still going when the press comes.
    const QString tree = h.dir.filePath(QStringLiteral("big"));
    constexpr int Folders = 200;
    constexpr int PerFolder = 20;
    for (int f = 0; f < Folders; ++f) {
        const QString folder = tree + QStringLiteral("/f%1").arg(f);
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < PerFolder; ++i)
            QVERIFY(touch(folder + QStringLiteral("/s%1.mp3").arg(i)));
    }
    MSound &engine = h.player().transport().engine();
    engine.SetSearchRoots({tree});

    QSignalSpy ended(&engine, &MSound::SearchEnded);
    Harness::release(h.window().Searchcpu);
    QVERIFY(engine.IsSearching() && h.panel().searching() && waitCursorShown());
    Harness::release(h.window().Searchcpu);
    QVERIFY(!h.panel().searching());
    // What the stopped search found so far still comes, and is appended.
    QVERIFY(ended.wait(60000));
    QVERIFY(!engine.IsSearching());
    const int partial = h.paths().size();
    QVERIFY2(partial < Folders * PerFolder, qPrintable(QString::number(partial)));
    QCOMPARE(h.names().size(), partial);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(h.window().Searchcpu->isShown());
    QVERIFY(!h.panel().searching());

    // The stop cleared the flag, so the next press searches the whole tree.
    QVERIFY(h.searchByButton());
    QCOMPARE(h.paths().size(), partial + Folders * PerFolder);
    QCOMPARE(h.names().size(), h.paths().size());
}

void TestDirectoryPanel::searchStopsAtTheListLimit()
{
    Harness h;
    const QString tree = h.dir.filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree));
    for (int i = 0; i < 10; ++i)
        QVERIFY(touch(tree + QStringLiteral("/s%1.mp3").arg(i)));
    MSound &engine = h.player().transport().engine();
    engine.SetSearchRoots({tree});
    const QStringList found = searchedFiles(engine);
    QCOMPARE(found.size(), 10);

    QStringList filler;
    for (int i = 0; i < PlaylistModel::MaxRows - 7; ++i)
        filler << QStringLiteral("/f/%1.mp3").arg(i);
    QList<Song> songs;
    for (const QString &path : filler)
        songs << Song::fromPath(path);
    h.model().AddSongs(songs);

    QVERIFY(h.searchByButton());
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), PlaylistModel::MaxRows);
    QCOMPARE(h.window().List2->model()->rowCount(), PlaylistModel::MaxRows);
    QCOMPARE(h.paths().mid(filler.size()), found.mid(0, 7));
    QCOMPARE(h.names().last(), PlaylistModel::DisplayName(found[6]));
    QVERIFY(!QApplication::overrideCursor());
}

void TestDirectoryPanel::alternativeLayout()
{
    Harness h;
    DirectoryPanel &panel = h.panel();
    struct Place {
        QWidget *widget;
        QRect designed;
        QRect small;
    };
    const QList<Place> places = {
        {&panel, {120, 120, 4455, 3375}, {0, 0, 3732, 2890}},
        {panel.Drive1, {120, 240, 1815, 315}, {96, 192, 1452, 252}},
        {panel.Dir1, {1920, 240, 2415, 990}, {1536, 192, 1932, 792}},
        {panel.File1, {120, 1200, 4215, 2040}, {96, 960, 3372, 1632}},
        {panel.Command1, {120, 720, 975, 375}, {96, 576, 780, 300}},
        {panel.Command2, {1200, 720, 615, 375}, {960, 576, 492, 300}},
    };
    const auto pixels = [](const QRect &r) { return twips::rect(r.x(), r.y(), r.width(), r.height()); };

    panel.applyLayout(false);
    for (const Place &place : places)
        QCOMPARE(place.widget->geometry(), pixels(place.small));
    // The keys keep the pixels of their designed 6.75 points at 96 dpi, so that their captions stay whole.
    QCOMPARE(panel.Command1->font().pointSizeF(), 6.75 * twips::perPixel() / 15);
    QCOMPARE(panel.File1->font().pointSizeF(), 6.0);

    panel.applyLayout(true);
    for (const Place &place : places)
        QCOMPARE(place.widget->geometry(), pixels(place.designed));
    QCOMPARE(panel.Command1->font().pointSizeF(), 6.75);
    QCOMPARE(panel.Command1->text(), QStringLiteral("Load Directory"));
    QCOMPARE(panel.Command2->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestDirectoryPanel)
#include "tst_directorypanel.moc"
