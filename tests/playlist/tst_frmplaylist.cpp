// The playlist window driven through its real widgets: list clicks and double-clicks, the button row, the
// shuffled order, dragging and the snap-back under the main window, and the layouts for the screen density,
// with real MP3 files played by the real engine into a fake output at the pace of a clock the test steps.

#include "app/Program.h"
#include "base/Density.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "components/MSound.h"
#include "core/FileName.h"
#include "playback/Player.h"
#include "playlist/DirectoryPanel.h"
#include "playlist/PlaylistLayout.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SnapBack.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "support/Fixtures.h"
#include "support/NamedByBytes.h"
#include "support/TestProgram.h"
#include "support/ToneAnalysis.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace
{

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

// Three songs told apart by their tones; the first one is long, so that it is still playing when a test looks.
const char *const LongA = "tone440_stereo_44100_cbr128_60s.mp3";
const char *const ToneB = "tone1000_stereo_48000_cbr128.mp3";
const char *const ToneC = "tone440_mono_32000_cbr128.mp3";

// A fresh program with a private settings file, scripted dialogs, draws and recorded messages; the main window
// shown with the playlist window docked under it; the engine plays on the fake sound.
struct Harness : TestProgram {
    explicit Harness(QList<float> draws = {0.5f}) : TestProgram(std::move(draws), std::nullopt, Sound::Fake)
    {
        player().move(300, 200);
        player().show();
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
        window().move(player().x(), player().y() + player().height());
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    frmPlaylist &window() { return program->playlistWindow(); }

    // Load Playlist through the playlist window's own button, answering its dialog with `path`.
    void load(const std::optional<QString> &path)
    {
        chooser->answers.enqueue(path);
        QTest::mousePress(window().imgLoad, Qt::LeftButton);
        QTest::mouseRelease(window().imgLoad, Qt::LeftButton);
    }
};

QStringList threeSongs()
{
    return {fixture(LongA), fixture(ToneB), fixture(ToneC)};
}

void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, {}, QPoint(3, 3));
}

void release(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(widget, button, {}, QPoint(3, 3));
}

// A press and release with the pressed look checked in between.
void use(SkinImage *button)
{
    press(button);
    QVERIFY2(!button->isShown(), qPrintable(button->objectName()));
    release(button);
}

QPoint rowCentre(SongListView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

void clickRow(SongListView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, row));
}

void doubleClickRow(SongListView *view, int row)
{
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, row));
}

// The row the view highlights, -1 for none.
int highlighted(SongListView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

// A point of the window's own surface: the title strip above the lists.
const QPoint Surface(150, 5);

void expectPlaying(Harness &h, const QString &file)
{
    QCOMPARE(h.program->transport().CurrentFile, file);
    QVERIFY(h.player().pauseKey->isShown());
    QVERIFY(!h.player().playKey->isShown());
    QVERIFY(h.player().refreshTimer.isActive());
    QVERIFY(!h.program->transport().MarqueeText.isEmpty());
    const qint32 from = h.player().transport().engine().SongPosition();
    QVERIFY(h.playOn(200ms));
    QVERIFY(h.player().transport().engine().SongPosition() > from + 100);
}

} // namespace

class TestFrmPlaylist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layoutForTheDensity_data();
    void layoutForTheDensity();
    void skinHasEveryButtonAtItsPlace_data();
    void skinHasEveryButtonAtItsPlace();
    void buttonsShowThePressedLook_data();
    void buttonsShowThePressedLook();

    void doubleClickPlaysTheRow_data();
    void doubleClickPlaysTheRow();
    void doubleClickOnEmptyPartUsesTheSelection();
    void deleteRemovesTheRowPlayIndexNames();
    void clearWhileASongPlays();
    void addKeepsTheDialogsPreviousUse();
    void loadUsesThisWindowsDialog();
    void saveWritesTheNormalOrder();
    void saveFailureIsTold();
    void shuffleModeSwapsListsAndButtons();
    void utf16PlaylistPlays_data();
    void utf16PlaylistPlays();
    void namesThatAreNotUtf8PlayFromAPlaylist();
    void longListAnswersClicks();

    void snapBackRule_data();
    void snapBackRule();
    void releaseOnTheSurfaceSnapsBack_data();
    void releaseOnTheSurfaceSnapsBack();
    void dragMovesTheWindow();
    void closeHidesAndPlaylistPictureToggles();
};

void TestFrmPlaylist::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixture(LongA)), "the audio fixtures are missing");
}

void TestFrmPlaylist::layoutForTheDensity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("alternative");
    QTest::newRow("List2") << "List2" << QRect(195, 180, 4305, 3000) << QRect(140, 170, 3450, 2400);
    QTest::newRow("List3") << "List3" << QRect(195, 180, 4305, 3000) << QRect(140, 170, 3450, 2400);
    QTest::newRow("imgSave") << "imgSave" << QRect(120, 3315, 300, 120) << QRect(100, 2650, 240, 96);
    QTest::newRow("imgClear") << "imgClear" << QRect(560, 3315, 360, 120) << QRect(440, 2650, 288, 96);
    QTest::newRow("imgLoad") << "imgLoad" << QRect(1050, 3315, 345, 120) << QRect(840, 2650, 276, 96);
    QTest::newRow("add1") << "add1" << QRect(1545, 3315, 270, 120) << QRect(1230, 2650, 216, 96);
    QTest::newRow("Delete1") << "Delete1" << QRect(1950, 3315, 435, 120) << QRect(1560, 2650, 348, 96);
    QTest::newRow("Searchcpu") << "Searchcpu" << QRect(2535, 3315, 450, 120) << QRect(2030, 2650, 360, 96);
    QTest::newRow("LoadDir") << "LoadDir" << QRect(3135, 3315, 615, 135) << QRect(2510, 2650, 492, 108);
    QTest::newRow("Minimize") << "Minimize" << QRect(4110, 3300, 165, 165) << QRect(3290, 2640, 132, 132);
    QTest::newRow("pclose") << "pclose" << QRect(4425, 3320, 120, 120) << QRect(3540, 2650, 96, 96);
    QTest::newRow("Frame1") << "Frame1" << QRect(120, 120, 4455, 3375) << QRect(0, 0, 3732, 2890);
}

// The window loads in the layout for the screen; off 96 dots per inch everything moves to the smaller layout,
// the text of the name lists shrinks to 6 points, and the design comes back with the default density.
void TestFrmPlaylist::layoutForTheDensity()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, alternative);
    Harness h;
    frmPlaylist &w = h.window();
    // The directory panel is made on first use.
    w.directoryPanel();
    auto *element = w.findChild<QWidget *>(name);
    QVERIFY(element);
    const auto inPixels = [](const QRect &r) { return twips::rect(r.x(), r.y(), r.width(), r.height()); };
    const bool atDefault = IsDefaultDensity();
    QCOMPARE(element->geometry(), inPixels(atDefault ? designed : alternative));

    w.applyLayout(false);
    QCOMPARE(element->geometry(), inPixels(alternative));
    QCOMPARE(w.size(), QSize(twips::toPixels(3744), twips::toPixels(2880)));
    QCOMPARE(w.List2->font().pointSizeF(), 6.0);
    QCOMPARE(w.List3->font().pointSizeF(), 6.0);

    w.applyLayout(true);
    QCOMPARE(element->geometry(), inPixels(designed));
    QCOMPARE(w.size(), QSize(twips::toPixels(4680), twips::toPixels(3600)));
    QCOMPARE(w.List2->font().pointSizeF(), 6.75);
    QCOMPARE(w.List3->font().pointSizeF(), 6.75);
}

void TestFrmPlaylist::skinHasEveryButtonAtItsPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("place");
    for (const ElementPlace &element : PlaylistWindowLayout(true).places) {
        if (!element.name.startsWith(QLatin1String("List"))) {
            QTest::newRow(qPrintable(element.name))
                << element.name
                << QRectF(element.left / 15.0, element.top / 15.0, element.width / 15.0, element.height / 15.0);
        }
    }
    QTest::newRow("background") << "background" << QRectF(0, 0, 312, 240);
}

// Each picture is drawn into its element's widget from the group's bounds, so the bounds must be the element's
// place in the drawing, or the picture would be squeezed and miss the lit button beneath it.
void TestFrmPlaylist::skinHasEveryButtonAtItsPlace()
{
    QFETCH(QString, name);
    QFETCH(QRectF, place);
    UseSkinResources();
    const QSvgRenderer skin(QStringLiteral(":/skin/playlist.svg"));
    QVERIFY(skin.isValid());
    QVERIFY(skin.elementExists(name));
    const QRectF bounds = skin.boundsOnElement(name);
    const QRectF off = bounds.adjusted(-place.left(), -place.top(), -place.right(), -place.bottom());
    QVERIFY2(
        qAbs(off.left()) < 1e-3 && qAbs(off.top()) < 1e-3 && qAbs(off.right()) < 1e-3 && qAbs(off.bottom()) < 1e-3,
        qPrintable(
            QStringLiteral("%1,%2 %3 x %4").arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
}

void TestFrmPlaylist::buttonsShowThePressedLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    // clang-format off
    QTest::newRow("imgSave") << "imgSave" << "Save Playlist";
    QTest::newRow("imgClear") << "imgClear" << "Clear Playlist";
    QTest::newRow("imgLoad") << "imgLoad" << "Load Playlist";
    QTest::newRow("add1") << "add1" << "Add Song";
    QTest::newRow("Delete1") << "Delete1" << "Delete Song";
    QTest::newRow("Searchcpu") << "Searchcpu" << "Loads all mp3 files found on your system";
    QTest::newRow("LoadDir") << "LoadDir" << "Load Entire Directory";
    QTest::newRow("Minimize") << "Minimize" << "Minimize";
    QTest::newRow("pclose") << "pclose" << "Close";
    // clang-format on
}

// Pressing hides the picture so that the lit button of the background shows; releasing shows it again. Dialogs
// are cancelled and the drive search walks an empty folder, so the commands leave the playlist as it was.
void TestFrmPlaylist::buttonsShowThePressedLook()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    Harness h;
    QTemporaryDir nothing;
    MSound &engine = h.player().transport().engine();
    engine.SetSearchRoots({nothing.path()});
    QSignalSpy searchEnded(&engine, &MSound::SearchEnded);
    auto *button = h.window().findChild<SkinImage *>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), tip);
    QVERIFY(button->isShown());
    use(button);
    if (name == QLatin1String("Searchcpu"))
        QVERIFY(searchEnded.wait(60000));
    QVERIFY(button->isShown());
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    QVERIFY(h.messages->texts.isEmpty());
    if (name == QLatin1String("LoadDir")) {
        QVERIFY(h.window().directoryPanel()->isVisible());
    }
}

void TestFrmPlaylist::doubleClickPlaysTheRow_data()
{
    QTest::addColumn<bool>("shuffled");
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("row");
    QTest::newRow("normal order") << false << 3 << 1;
    QTest::newRow("shuffled, 3 songs") << true << 3 << 2;
    // Above 100 songs the main window's Playit lets Shuffleit pick the song; this window's plays the row.
    QTest::newRow("shuffled, 101 songs") << true << 101 << 7;
}

void TestFrmPlaylist::doubleClickPlaysTheRow()
{
    QFETCH(bool, shuffled);
    QFETCH(int, songs);
    QFETCH(int, row);
    // Draws 0.9, 0.1, 0.5 over three songs put rows 2, 0, 1 in the shuffled order.
    Harness h({0.9f, 0.1f, 0.5f});
    QStringList lines;
    for (int i = 0; i < songs; ++i) {
        lines << threeSongs().at(i % 3);
    }
    h.load(h.writePlaylist(lines));
    QCOMPARE(h.program->transport().CurrentFile, fixture(LongA));
    if (shuffled) {
        QTest::mouseClick(h.player().shuffleOnKey, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(h.model().ShuffleMode);
    }
    const qint16 shuffleBefore = h.model().ShuffleIndex;
    SongListView *view = shuffled ? h.window().List3 : h.window().List2;
    QVERIFY(view->isVisible());
    const QString expected =
        h.model().SongPath(shuffled ? PlaylistModel::Pair::Shuffled : PlaylistModel::Pair::Normal, row);

    doubleClickRow(view, row);
    expectPlaying(h, expected);
    QCOMPARE(highlighted(view), row);
    QCOMPARE(h.model().PlayIndex, shuffled ? qint16(row) : PlaylistModel::NextPosition(row, songs));
    QCOMPARE(h.model().ShuffleIndex, shuffled ? PlaylistModel::NextPosition(row, songs) : shuffleBefore);

    // What the output is handed is the song of the row.
    const double hz = expected == fixture(ToneB) ? 1000 : 440;
    const int rate = h.sound->server.summary().format.sampleRate();
    const std::vector<float> handed = h.sound->server.channel(0);
    QVERIFY(qint64(handed.size()) >= rate / 4);
    const double heard = tone::frequency(handed, rate, 0, rate / 4);
    QVERIFY2(qAbs(heard - hz) < 5, qPrintable(QString::number(heard)));

    if (songs > 100) {
        // The main window's Playit on the same list goes where Shuffleit's draw of 0.9 sends it.
        h.player().transport().Playit();
        QCOMPARE(highlighted(view), 90);
    }
}

// A double-click beside the names plays the selected row; with none selected nothing plays.
void TestFrmPlaylist::doubleClickOnEmptyPartUsesTheSelection()
{
    Harness h;
    h.load(h.writePlaylist(threeSongs()));
    SongListView *list = h.window().List2;
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 5);
    QVERIFY(!list->indexAt(below).isValid());

    clickRow(list, 1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    expectPlaying(h, fixture(ToneB));
    QCOMPARE(h.model().PlayIndex, qint16(2));

    // The last row started: Delete removes the first row and leaves no row selected.
    doubleClickRow(list, 2);
    use(h.window().Delete1);
    QCOMPARE(highlighted(list), -1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    QVERIFY(h.program->transport().CurrentFile.isEmpty());
    QVERIFY(!h.player().refreshTimer.isActive());
    const qint32 stoppedAt = h.player().transport().engine().SongPosition();
    QVERIFY(h.stepClock(200ms));
    QTest::qWait(200);
    QCOMPARE(h.player().transport().engine().SongPosition(), stoppedAt);
}

// Delete removes the row PlayIndex names: the clicked row, or once a song has started the song after it.
void TestFrmPlaylist::deleteRemovesTheRowPlayIndexNames()
{
    Harness h;
    const QStringList songs = threeSongs();
    const QString d = fixture("short_a_440.mp3");
    h.load(h.writePlaylist(songs + QStringList{d}));
    frmPlaylist &w = h.window();

    // Right after the first song started, PlayIndex names the second: Delete removes it.
    use(w.Delete1);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({songs[0], songs[2], d}));
    QCOMPARE(w.List2->model()->rowCount(), 3);
    QCOMPARE(h.model().PickedRow(), 0);
    QCOMPARE(h.model().PlayIndex, qint16(1));
    QCOMPARE(highlighted(w.List2), 0);

    // A click names the row; Delete removes it and selects the row before.
    clickRow(w.List2, 2);
    QCOMPARE(h.model().PlayIndex, qint16(2));
    QCOMPARE(h.model().PickedRow(), 2);
    use(w.Delete1);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({songs[0], songs[2]}));
    QCOMPARE(h.model().names(PlaylistModel::Pair::Normal),
             QStringList({QFileInfo(songs[0]).fileName(), QFileInfo(songs[2]).fileName()}));
    QCOMPARE(highlighted(w.List2), 1);
    QCOMPARE(h.model().PlayIndex, qint16(2));

    // PlayIndex now stands past the last row: Delete changes nothing.
    use(w.Delete1);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 2);
    QCOMPARE(highlighted(w.List2), 1);

    // Playback was never touched.
    expectPlaying(h, songs[0]);

    // After the last song started PlayIndex has wrapped to 0: Delete removes the first song.
    doubleClickRow(w.List2, 1);
    QCOMPARE(h.model().PlayIndex, qint16(0));
    use(w.Delete1);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({songs[2]}));
    QCOMPARE(highlighted(w.List2), -1);
    expectPlaying(h, songs[2]);
}

// Clear empties the playlist and puts the normal order back; the song that plays goes on to its end.
void TestFrmPlaylist::clearWhileASongPlays()
{
    Harness h({0.9f, 0.1f, 0.5f});
    const QString a = fixture("short_a_440.mp3");
    h.load(h.writePlaylist({a, fixture(ToneB), fixture(ToneC)}));
    QTest::mouseClick(h.player().shuffleOnKey, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(h.window().List3->isVisible());
    QSignalSpy ended(&h.player().transport().engine(), &MSound::PlayEnded);

    use(h.window().imgClear);
    QCOMPARE(h.window().List2->model()->rowCount(), 0);
    QCOMPARE(h.window().List3->model()->rowCount(), 0);
    QVERIFY(h.program->PlaylistFile.isEmpty());
    QVERIFY(h.program->transport().LastFile.isEmpty());
    QCOMPARE(h.model().PlayIndex, qint16(0));
    QVERIFY(!h.model().ShuffleMode);
    QVERIFY(h.player().shuffleOnKey->isShown());
    QVERIFY(h.window().List2->isVisible());
    QVERIFY(!h.window().List3->isVisible());
    QVERIFY(h.window().add1->isShown());
    QVERIFY(h.window().Delete1->isShown());
    QCOMPARE(h.program->transport().CurrentFile, a);
    QVERIFY(h.playToEnd());
    QCOMPARE(ended.count(), 1);
}

// The add dialog only gets its filter: title, name and the rest stay as its last use left them.
void TestFrmPlaylist::addKeepsTheDialogsPreviousUse()
{
    Harness h;
    frmPlaylist &w = h.window();
    const QString odd = h.dir.filePath(QStringLiteral("Café del Mar.mp3"));

    h.chooser->answers.enqueue(odd);
    use(w.add1);
    const FileRequest first = h.chooser->requests.constLast();
    QCOMPARE(first.mode, FileRequest::Mode::Open);
    QVERIFY(first.title.isEmpty());
    QCOMPARE(first.labels, QStringList({QStringLiteral("MP3 Files"), QStringLiteral("ALL Files")}));
    QCOMPARE(first.patterns, QStringList({QStringLiteral("*.mp3"), QStringLiteral("*.*")}));
    QCOMPARE(h.program->transport().CurrentFile, odd);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({odd}));
    QCOMPARE(h.model().names(PlaylistModel::Pair::Normal), QStringList({QStringLiteral("Café del Mar.mp3")}));
    // Adding starts nothing.
    QVERIFY(h.player().playKey->isShown());
    QVERIFY(!h.player().refreshTimer.isActive());

    const QString list = h.writePlaylist({fixture(LongA)});
    h.load(list);
    h.chooser->answers.enqueue(fixture(ToneB));
    use(w.add1);
    QCOMPARE(h.chooser->requests.constLast().title, QStringLiteral("Load Playlist"));
    QCOMPARE(h.chooser->requests.constLast().fileName, list);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({fixture(LongA), fixture(ToneB)}));
    // CurrentFile names the added song while the loaded one goes on playing.
    QCOMPARE(h.program->transport().CurrentFile, fixture(ToneB));
    QCOMPARE(h.program->transport().LastFile, fixture(LongA));
    const qint32 at = h.player().transport().engine().SongPosition();
    QVERIFY(h.playOn(200ms));
    QVERIFY(h.player().transport().engine().SongPosition() > at + 100);

    // Cancel adds nothing.
    use(w.add1);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 2);
    QCOMPARE(h.program->transport().CurrentFile, fixture(ToneB));

    h.chooser->answers.enqueue(h.dir.filePath(QStringLiteral("saved.m3u")));
    use(w.imgSave);
    use(w.add1);
    QCOMPARE(h.chooser->requests.constLast().title, QStringLiteral("Save Playlist"));
}

// Load Playlist from this window asks through its own dialog, puts the normal order back and plays the first
// song; the main window's dialog is not used.
void TestFrmPlaylist::loadUsesThisWindowsDialog()
{
    Harness h({0.9f, 0.1f});
    h.load(h.writePlaylist({fixture(ToneB), fixture(ToneC)}));
    QTest::mouseClick(h.player().shuffleOnKey, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!h.window().add1->isShown());

    const QString list = h.writePlaylist(threeSongs(), QStringLiteral("three.m3u"));
    h.load(list);
    const FileRequest asked = h.chooser->requests.constLast();
    QCOMPARE(asked.title, QStringLiteral("Load Playlist"));
    QCOMPARE(asked.labels, QStringList({QStringLiteral("MP3 Playlists (*.M3U)"), QStringLiteral("Playlists (*.PLS)")}));
    QCOMPARE(asked.filterIndex, 1);
    QCOMPARE(h.window().CommonDialog1.FileName, list);
    QVERIFY(h.player().CommonDialog1.DialogTitle.isEmpty());
    QCOMPARE(h.program->PlaylistFile, list);
    QVERIFY(!h.model().ShuffleMode);
    QVERIFY(h.window().add1->isShown());
    QVERIFY(h.window().List2->isVisible());
    QCOMPARE(h.window().List2->model()->rowCount(), 3);
    expectPlaying(h, fixture(LongA));
    QCOMPARE(h.model().PlayIndex, qint16(1));
    QCOMPARE(highlighted(h.window().List2), 0);

    // Cancel changes nothing.
    h.load(std::nullopt);
    QCOMPARE(h.program->PlaylistFile, list);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 3);
}

// Saving while the shuffled order is on writes the normal order, one path a line in UTF-8 ended by CR LF.
void TestFrmPlaylist::saveWritesTheNormalOrder()
{
    // Four draws that put each of four songs in the shuffled order: rows 3, 0, 1, 2.
    Harness h({0.9f, 0.1f, 0.5f, 0.7f});
    const QStringList songs = threeSongs();
    h.load(h.writePlaylist(songs));
    const QString odd = h.dir.filePath(QStringLiteral("Ça va.mp3"));
    h.chooser->answers.enqueue(odd);
    use(h.window().add1);
    QTest::mouseClick(h.player().shuffleOnKey, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(h.model().paths(PlaylistModel::Pair::Shuffled) != h.model().paths(PlaylistModel::Pair::Normal));

    const QString target = h.dir.filePath(QStringLiteral("saved.m3u"));
    h.chooser->answers.enqueue(target);
    use(h.window().imgSave);
    const FileRequest asked = h.chooser->requests.constLast();
    QCOMPARE(asked.mode, FileRequest::Mode::Save);
    QCOMPARE(asked.title, QStringLiteral("Save Playlist"));
    QCOMPARE(asked.labels, QStringList({QStringLiteral("MP3 Playlists (*.M3U)")}));
    QVERIFY(asked.fileName.isEmpty());
    QCOMPARE(h.program->PlaylistFile, target);

    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), (songs + QStringList{odd}).join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    // Cancel writes nothing and keeps PlaylistFile.
    use(h.window().imgSave);
    QCOMPARE(h.program->PlaylistFile, target);
    QVERIFY(h.messages->texts.isEmpty());
}

void TestFrmPlaylist::saveFailureIsTold()
{
    Harness h;
    h.chooser->answers.enqueue(fixture(ToneB));
    use(h.window().add1);
    const QString nowhere = h.dir.filePath(QStringLiteral("no such folder/list.m3u"));
    h.chooser->answers.enqueue(nowhere);
    use(h.window().imgSave);
    QCOMPARE(h.messages->texts, QStringList({QStringLiteral("Unable to write Playlist!")}));
    QCOMPARE(h.program->PlaylistFile, nowhere);
    QVERIFY(!QFileInfo::exists(nowhere));
}

// The shuffled order shows its own pair of lists without the add and delete buttons, with the playing song
// highlighted; a click there names the shuffled row; switching back shows the normal pair again.
void TestFrmPlaylist::shuffleModeSwapsListsAndButtons()
{
    Harness h({0.9f, 0.1f, 0.5f});
    const QStringList songs = threeSongs();
    h.load(h.writePlaylist(songs));
    frmPlaylist &w = h.window();
    QTest::mouseClick(h.player().shuffleOnKey, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Shuffled), QStringList({songs[2], songs[0], songs[1]}));
    QVERIFY(w.List3->isVisible());
    QVERIFY(!w.List2->isVisible());
    QVERIFY(!w.add1->isShown() && !w.Delete1->isShown());
    QCOMPARE(highlighted(w.List3), 1);

    // The hidden add button lets a click through to the window: no dialog opens.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.add1->geometry().center());
    QCOMPARE(h.chooser->requests.size(), 1);
    QVERIFY(!w.add1->isShown());

    clickRow(w.List3, 0);
    QCOMPARE(h.model().ShuffleIndex, qint16(0));
    QCOMPARE(highlighted(w.List3), 0);
    QCOMPARE(h.model().PlayIndex, qint16(1));

    QTest::mouseClick(h.player().shuffleOffKey, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(w.List2->isVisible() && !w.List3->isVisible());
    QVERIFY(w.add1->isShown() && w.Delete1->isShown());
    QCOMPARE(highlighted(w.List2), 0);
    QCOMPARE(h.model().PlayIndex, qint16(1));
}

// A playlist saved as "Unicode" by common editors (UTF-16 with its byte order mark) plays as any other, its
// names that are not ASCII and its relative entries included.
void TestFrmPlaylist::utf16PlaylistPlays_data()
{
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("little-endian") << true;
    QTest::newRow("big-endian") << false;
}

void TestFrmPlaylist::utf16PlaylistPlays()
{
    QFETCH(bool, littleEndian);
    Harness h;
    const QString first = h.dir.filePath(QStringLiteral("Björk – ナ.mp3"));
    QVERIFY(QFile::link(fixture(LongA), first));
    QVERIFY(QFile::link(fixture(ToneB), h.dir.filePath(QStringLiteral("Ça va.mp3"))));
    const QString text = QStringLiteral("#EXTM3U\r\n") + first + QStringLiteral("\r\nÇa va.mp3\r\n");
    QByteArray bytes(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    const QString list = h.dir.filePath(QStringLiteral("unicode.m3u"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    h.load(list);
    const QString second = h.dir.path() + QStringLiteral("//Ça va.mp3");
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({first, second}));
    QCOMPARE(h.model().names(PlaylistModel::Pair::Normal),
             QStringList({QStringLiteral("Björk – ナ.mp3"), QStringLiteral("Ça va.mp3")}));
    expectPlaying(h, first);
    doubleClickRow(h.window().List2, 1);
    expectPlaying(h, second);
}

// A song whose file name is not UTF-8 plays from a playlist that holds the name's bytes, and the list shows
// U+FFFD for them; an entry of a playlist made on Windows, in Windows-1252, plays the song of that name here.
void TestFrmPlaylist::namesThatAreNotUtf8PlayFromAPlaylist()
{
    Harness h;
    const QByteArray folder = QFile::encodeName(h.dir.path()) + '/';
    const NamedByBytes odd(fixture(LongA), folder + "caf\xE9 \xFF.mp3");
    QVERIFY(odd.made());
    const QString windows = h.dir.filePath(QStringLiteral("Ça va.mp3"));
    QVERIFY(QFile::link(fixture(ToneB), windows));
    const QString list = h.dir.filePath(QStringLiteral("bytes.m3u"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = folder + "caf\xE9 \xFF.mp3\r\n" + folder + "\xC7" + "a va.mp3\r\n";
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    h.load(list);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({odd.path(), windows}));
    QCOMPARE(filename::encode(h.model().SongPath(PlaylistModel::Pair::Normal, 0)), folder + "caf\xE9 \xFF.mp3");
    const QAbstractItemModel *rows = h.window().List2->model();
    QCOMPARE(rows->data(rows->index(0, 0)).toString(), QStringLiteral("caf\uFFFD \uFFFD.mp3"));
    QCOMPARE(rows->data(rows->index(1, 0)).toString(), QStringLiteral("Ça va.mp3"));
    expectPlaying(h, odd.path());
    QCOMPARE(h.program->transport().CurrentFileName, QStringLiteral("caf\uFFFD \uFFFD.mp3"));
    doubleClickRow(h.window().List2, 1);
    expectPlaying(h, windows);
}

// The longest playlist scrolls to its end and a click there names the row.
void TestFrmPlaylist::longListAnswersClicks()
{
    Harness h;
    QStringList paths;
    for (int i = 0; i < 32766; ++i) {
        paths << QStringLiteral("/music/%1.mp3").arg(i);
    }
    QList<Song> songs;
    for (const QString &path : paths) {
        songs << Song::fromPath(path);
    }
    h.model().AddSongs(songs);
    SongListView *list = h.window().List2;
    QVERIFY(list->uniformItemSizes());
    list->scrollToBottom();
    QCoreApplication::processEvents();
    clickRow(list, 32765);
    QCOMPARE(h.model().PlayIndex, qint16(32765));
    QCOMPARE(h.model().PickedRow(), 32765);
    QCOMPARE(highlighted(list), 32765);
}

void TestFrmPlaylist::snapBackRule_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("docked");
    // The main window at 1000,2000 twips, 4050 x 1935: bottom edge 3935, right edge 5050.
    QTest::newRow("400 below, 300 left of the right edge") << true << 4750 << 4335 << true;
    QTest::newRow("499 above, 499 right") << true << 5549 << 3436 << true;
    QTest::newRow("500 below") << true << 5050 << 4435 << false;
    QTest::newRow("500 left") << true << 4550 << 3935 << false;
    QTest::newRow("left-aligned right under it") << true << 1000 << 3935 << false;
    QTest::newRow("main window hidden") << false << 4750 << 4335 << false;
}

void TestFrmPlaylist::snapBackRule()
{
    QFETCH(bool, visible);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, docked);
    const SnapBackPlace place = SnapBack(visible, TwipRect{1000, 2000, 4050, 1935}, left, top);
    QCOMPARE(place.docked, docked);
    if (docked) {
        QCOMPARE(place.left, 1000);
        QCOMPARE(place.top, 3935);
    }
}

void TestFrmPlaylist::releaseOnTheSurfaceSnapsBack_data()
{
    QTest::addColumn<QPoint>("offset"); // from the main window's bottom-right corner, in pixels
    QTest::addColumn<bool>("alignLeft");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("docked");
    QTest::newRow("405 twips below, 300 left of the right edge") << QPoint(-20, 27) << false << Qt::LeftButton << true;
    QTest::newRow("the same with the right button") << QPoint(-20, 27) << false << Qt::RightButton << true;
    QTest::newRow("left-aligned, far from the right edge") << QPoint(0, 10) << true << Qt::LeftButton << false;
    QTest::newRow("510 twips right of the edge") << QPoint(34, 0) << false << Qt::LeftButton << false;
}

// Letting go of the window's surface near the main window's bottom-right corner docks it under the main window,
// aligned with its left edge. The right button drags too: this window has no Tools menu.
void TestFrmPlaylist::releaseOnTheSurfaceSnapsBack()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, alignLeft);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, docked);
    Harness h;
    Player &p = h.player();
    frmPlaylist &w = h.window();
    const QPoint corner(p.x() + p.width(), p.y() + p.height());
    const QPoint start = alignLeft ? QPoint(p.x(), corner.y() + offset.y()) : corner + offset;
    w.move(start);
    QCOMPARE(w.pos(), start);
    QTest::mousePress(&w, button, {}, Surface);
    QTest::mouseRelease(&w, button, {}, Surface);
    QCOMPARE(w.pos(), docked ? QPoint(p.x(), p.y() + p.height()) : start);
    QVERIFY(w.isVisible());
}

// Where the window system does not move the window itself, the window follows the mouse by hand; presses on
// a list never drag.
void TestFrmPlaylist::dragMovesTheWindow()
{
    Harness h;
    frmPlaylist &w = h.window();
    w.move(20, 30);
    QTest::mousePress(&w, Qt::LeftButton, {}, Surface);
    QTest::mouseMove(&w, Surface + QPoint(15, 25));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, Surface + QPoint(15, 25));
    QCOMPARE(w.pos(), QPoint(35, 55));

    QTest::mousePress(w.List2->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(w.List2->viewport(), QPoint(40, 40));
    QTest::mouseRelease(w.List2->viewport(), Qt::RightButton, {}, QPoint(40, 40));
    QCOMPARE(w.pos(), QPoint(35, 55));
}

// Close hides the window with its lists; the main window's Playlist picture shows and hides it again.
void TestFrmPlaylist::closeHidesAndPlaylistPictureToggles()
{
    Harness h;
    h.load(h.writePlaylist(threeSongs()));
    frmPlaylist &w = h.window();
    use(w.pclose);
    QVERIFY(!w.isVisible());
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 3);
    expectPlaying(h, fixture(LongA));

    use(h.player().playlistKey);
    QVERIFY(w.isVisible());
    QVERIFY(h.player().playlistKey->isShown());
    use(h.player().playlistKey);
    QVERIFY(!w.isVisible());
    use(h.player().playlistKey);
    QVERIFY(w.isVisible());

    use(w.Minimize);
    QVERIFY(w.windowState() & Qt::WindowMinimized);
    QVERIFY(h.player().isVisible());
}

QTEST_MAIN(TestFrmPlaylist)
#include "tst_frmplaylist.moc"
