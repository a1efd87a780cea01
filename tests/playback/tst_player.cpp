// The Player window driven through its real widgets, with real MP3 files played by the real engine into a fake
// output at the pace of a clock the test steps: a song moves on, and ends, when the test says. The pause between
// songs is checked as programmed and then fired.

#include "app/Program.h"
#include "base/SkinImage.h"
#include "base/Twips.h"
#include "components/Volume.h"
#include "playback/LevelTraceWidget.h"
#include "playback/NowPlaying.h"
#include "playback/Player.h"
#include "playback/SeekThumb.h"
#include "playback/TimeRow.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace
{

const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

// A fresh program with its Player shown, playing on the fake sound.
struct Harness : TestProgram {
    explicit Harness(QList<float> draws = {0.5f}) : TestProgram(std::move(draws), std::nullopt, Sound::Fake)
    {
        // Made as start-up makes it, so that its lists show the rows the songs start from.
        program->playlistWindow();
        player().show();
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
    }

    // Loads a playlist through the Load Playlist button, answering its dialog with `path`.
    void load(const std::optional<QString> &path)
    {
        chooser->answers.enqueue(path);
        QTest::mousePress(player().loadKey, Qt::LeftButton);
        QTest::mouseRelease(player().loadKey, Qt::LeftButton);
    }
};

void press(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

void release(QWidget *widget)
{
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

void click(QWidget *widget)
{
    press(widget);
    release(widget);
}

enum class Look { AtStart, Playing, Paused, Stopped, PlayingAfterStop };

// The transport images of both windows, the volume images and the display timer, against the state table.
void expectTransport(Harness &h, Look state)
{
    Player &p = h.player();
    Shade &s = h.program->shade();
    const bool playing = state == Look::Playing || state == Look::PlayingAfterStop;
    const bool paused = state == Look::Paused;
    const bool stopped = state == Look::Stopped;
    const bool atStart = state == Look::AtStart;
    QCOMPARE(p.playKey->isShown(), stopped || atStart);
    QCOMPARE(p.pauseKey->isShown(), !paused);
    QCOMPARE(p.resumeKey->isShown(), paused || stopped || state == Look::PlayingAfterStop);
    QCOMPARE(p.stopKey->isShown(), !stopped);
    QCOMPARE(s.PlayS->isShown(), stopped || atStart);
    QCOMPARE(s.PauseS->isShown(), !paused);
    QCOMPARE(s.StopS->isShown(), !stopped);
    QCOMPARE(p.volumeUpKey->isEnabled(), !stopped);
    QCOMPARE(p.volumeDownKey->isEnabled(), !stopped);
    QCOMPARE(p.refreshTimer.isActive(), playing || paused);
}

// Counts the paint events of the widgets it watches.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QList<QWidget *> widgets)
    {
        for (QWidget *widget : widgets) {
            widget->installEventFilter(this);
        }
    }
    QHash<QObject *, int> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        }
        return false;
    }
};

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void transportFollowsEachAction();
    void chainStartsNextSongAfterThePauseAndWraps();
    void stopBetweenSongsDoesNotCancelTheComingStart();
    void previousSteps();
    void playWithNothingToOpenChangesNothing();
    void loadPlaylistFailures();
    void extendedM3uWithLineFeedsPlays();
    void namedPipeInThePlaylistIsRefusedAtOnce();
    void longSongWithoutHeaderOpensAtOnceAndItsLengthFollows();
    void shuffledPlayStepsThroughTheShuffledList();
    void volumeSteps_data();
    void volumeSteps();
    void volumeButtonRampsWhileHeld();
    void seekThumbDragAndRelease();
    void seekDragOutlastsTheRefresh();
    void unplayableEntriesArePassedOver_data();
    void unplayableEntriesArePassedOver();
    void listWithNothingPlayableStops();
    void levelDisplayModeAndSpeedAreStored();
    void levelDisplayStartsFromStoredSettings();
    void endReportedAfterStopOnlyFlattensTheTrace();
    void levelDisplayRestsWhileNothingPlays();
    void refreshRepaintsOnlyWhatChanged();
};

void TestPlayer::transportFollowsEachAction()
{
    Harness h;
    expectTransport(h, Look::AtStart);
    h.player().StartLevelDisplay();
    h.load(h.writePlaylist({fixture("tone440_stereo_44100_cbr128.mp3"), fixture("short_b_880.mp3")}));
    Player &p = h.player();
    expectTransport(h, Look::Playing);
    QCOMPARE(h.program->transport().CurrentFile, fixture("tone440_stereo_44100_cbr128.mp3"));
    QCOMPARE(h.program->playlistWindow().List2->selectedRow(), 0);
    QCOMPARE(h.model().PlayIndex, qint16(1));
    QCOMPARE(p.sampleRate->text(), QStringLiteral("44100"));
    QCOMPARE(p.bitRate->text(), QStringLiteral("128"));
    QCOMPARE(p.tagFlag->text(), QStringLiteral("No"));
    QCOMPARE(p.transport().volume().right, std::optional<int>(50));
    QCOMPARE(p.volumeReadout->text(), QStringLiteral("10"));
    // The track is as wide as the song: 3000 ms / 180 + 440 twips.
    QCOMPARE(p.seekTrack->width(), twips::toPixels(3000 / 180 + 440));
    // The song goes to one output of its format, named as the Player names it, at the volume a start sets.
    const auto startVolume = std::make_pair(gainForVolume(50), gainForVolume(50));
    QTRY_VERIFY_WITH_TIMEOUT(!h.sound->server.summary().volumes.empty() &&
                                 h.sound->server.summary().volumes.back() == startVolume,
                             Harness::EngineDeadlineMs);
    FakeServer::Summary out = h.sound->server.summary();
    QCOMPARE(h.sound->server.asked(), 1);
    QCOMPARE(out.format, SoundFormat(44100, 2));
    QCOMPARE(out.starts, 1);
    QCOMPARE(out.titles.back(), QStringLiteral("tone440_stereo_44100_cbr128.mp3"));

    // The title scrolls and the level trace moves with the tone.
    const QString banner = QString(25, ' ') + QStringLiteral("tone440_stereo_44100_cbr128.mp3") + QString(15, ' ');
    QCOMPARE(h.program->transport().TitleBanner, banner);
    const QString twoTicks = banner.mid(2) + QStringLiteral("  ");
    QTRY_COMPARE_WITH_TIMEOUT(p.titleStrip->text(), twoTicks, Harness::EngineDeadlineMs);
    QCOMPARE(p.windowTitle(), twoTicks);
    QVERIFY(h.playOn(500ms));
    QTRY_VERIFY_WITH_TIMEOUT(p.levelTrace->segmentY2(2) != 200 && p.levelTrace->segmentY2(2) != 195,
                             Harness::EngineDeadlineMs);

    click(p.pauseKey);
    expectTransport(h, Look::Paused);
    // The output holds the sound, and the position stands while the clock goes on.
    QTRY_COMPARE_WITH_TIMEOUT(h.sound->server.summary().suspends, 1, Harness::EngineDeadlineMs);
    const qint32 heldAt = p.transport().engine().SongPosition();
    QVERIFY(h.stepClock(300ms));
    QTest::qWait(300);
    QVERIFY(qAbs(p.transport().engine().SongPosition() - heldAt) < 30);

    click(p.resumeKey);
    expectTransport(h, Look::Playing);
    QVERIFY(h.playOn(200ms));
    QVERIFY(p.transport().engine().SongPosition() > heldAt + 100);
    out = h.sound->server.summary();
    QCOMPARE(out.resumes, 1);
    QCOMPARE(out.starts, 1);

    press(p.stopKey);
    expectTransport(h, Look::Stopped);
    release(p.stopKey);
    expectTransport(h, Look::Stopped);
    QTRY_VERIFY_WITH_TIMEOUT(h.sound->server.summary().stops >= 1, Harness::EngineDeadlineMs);

    // Play restarts the last song, on the same output; the paused look stays behind the pause image.
    click(p.playKey);
    expectTransport(h, Look::PlayingAfterStop);
    QCOMPARE(h.program->transport().CurrentFile, fixture("tone440_stereo_44100_cbr128.mp3"));
    QVERIFY(h.playOn(200ms));
    QVERIFY(p.transport().engine().SongPosition() > 100);
    QCOMPARE(h.sound->server.summary().starts, 2);
    QCOMPARE(h.sound->server.asked(), 1);
    press(p.stopKey);
    release(p.stopKey);
}

void TestPlayer::chainStartsNextSongAfterThePauseAndWraps()
{
    Harness h;
    const QString a = fixture("short_a_440.mp3");
    const QString b = fixture("short_b_880.mp3");
    h.load(h.writePlaylist({a, b}));
    QCOMPARE(h.program->transport().CurrentFile, a);

    QVERIFY(h.playToEnd());
    // The output was handed the whole second of the song.
    QVERIFY2(h.sound->server.summary().soundingFrames >= 44100 * 95 / 100,
             qPrintable(QString::number(h.sound->server.summary().soundingFrames)));
    QCOMPARE(h.program->transport().state(), Transport::State::BetweenSongs);
    // Three 800 ms steps, none of them cut short; nothing starts before they are over.
    QVERIFY(h.pauseBetweenSongsRuns());
    QCOMPARE(h.program->transport().CurrentFile, a);
    QVERIFY(h.endPauseBetweenSongs());
    QCOMPARE(h.program->transport().CurrentFile, b);
    QCOMPARE(h.model().PlayIndex, qint16(0));
    QCOMPARE(h.program->playlistWindow().List2->selectedRow(), 1);

    // After the last row the list starts again from the top.
    QVERIFY(h.playToEnd());
    QVERIFY(h.pauseBetweenSongsRuns());
    QVERIFY(h.endPauseBetweenSongs());
    QCOMPARE(h.program->transport().CurrentFile, a);
    QCOMPARE(h.model().PlayIndex, qint16(1));
    expectTransport(h, Look::Playing);
}

void TestPlayer::stopBetweenSongsDoesNotCancelTheComingStart()
{
    Harness h;
    const QString b = fixture("short_b_880.mp3");
    h.load(h.writePlaylist({fixture("short_a_440.mp3"), b}));
    QVERIFY(h.playToEnd());
    press(h.player().stopKey);
    release(h.player().stopKey);
    expectTransport(h, Look::Stopped);
    QVERIFY(h.pauseBetweenSongsRuns());
    QVERIFY(h.endPauseBetweenSongs());
    QCOMPARE(h.program->transport().CurrentFile, b);
    QVERIFY(h.playOn(200ms));
    QVERIFY(h.player().transport().engine().SongPosition() > 0);
    QCOMPARE(h.player().stopKey->isShown(), true);
}

void TestPlayer::previousSteps()
{
    Harness h;
    const QString a = fixture("tone440_stereo_44100_cbr128.mp3");
    const QString c = fixture("tone1000_stereo_48000_cbr128.mp3");
    h.load(h.writePlaylist({a, fixture("short_b_880.mp3"), c}));
    Player &p = h.player();
    QCOMPARE(h.program->transport().CurrentFile, a);

    // Row 0 plays, so Previous wraps to the last row.
    press(p.previousKey);
    QVERIFY(!p.previousKey->isShown());
    release(p.previousKey);
    QVERIFY(p.previousKey->isShown());
    QCOMPARE(h.program->transport().CurrentFile, c);
    QCOMPARE(h.model().PlayIndex, qint16(0));
    QCOMPARE(h.program->playlistWindow().List2->selectedRow(), 2);
    expectTransport(h, Look::Playing);

    // The last row plays and PlayIndex has wrapped to 0: Previous starts the last row again.
    click(p.previousKey);
    QCOMPARE(h.program->transport().CurrentFile, c);

    // Next from the last row goes to the top.
    click(p.nextKey);
    QCOMPARE(h.program->transport().CurrentFile, a);
    QCOMPARE(h.model().PlayIndex, qint16(1));
    press(p.stopKey);
    release(p.stopKey);
}

void TestPlayer::playWithNothingToOpenChangesNothing()
{
    Harness h;
    Player &p = h.player();
    click(p.playKey);
    QVERIFY(p.playKey->isShown());
    QVERIFY(p.pauseKey->isShown());
    QVERIFY(!p.resumeKey->isShown());
    QVERIFY(p.stopKey->isShown());
    QVERIFY(!p.refreshTimer.isActive());
    QVERIFY(h.program->transport().LastFile.isEmpty());
    QVERIFY(h.messages->texts.isEmpty());
}

void TestPlayer::loadPlaylistFailures()
{
    Harness h;
    const QString list = h.writePlaylist({fixture("tone440_stereo_44100_cbr128.mp3")});
    h.load(list);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 1);
    const FileRequest &asked = h.chooser->requests.constLast();
    QCOMPARE(asked.title, QStringLiteral("Load Playlist"));
    QCOMPARE(asked.labels, QStringList({QStringLiteral("MP3 Playlists (*.M3U)"), QStringLiteral("Playlists (*.PLS)")}));
    QCOMPARE(asked.filterIndex, 1);

    // Cancel changes nothing; the dialog keeps the previous choice in its name field.
    h.load(std::nullopt);
    QCOMPARE(h.chooser->requests.constLast().fileName, list);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 1);
    QCOMPARE(h.program->PlaylistFile, list);
    expectTransport(h, Look::Playing);

    // A file that cannot be read: stopped, lists empty, the chosen name kept, nothing plays, no message.
    const QString missing = h.dir.filePath(QStringLiteral("gone.m3u"));
    h.load(missing);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    QCOMPARE(h.model().PlayIndex, qint16(0));
    QVERIFY(h.program->transport().LastFile.isEmpty());
    QCOMPARE(h.program->PlaylistFile, missing);
    QVERIFY(h.player().transport().engine().SongPosition() == 0);
    QVERIFY(h.messages->texts.isEmpty());
    expectTransport(h, Look::Stopped);
    QCOMPARE(h.program->transport().state(), Transport::State::Stopped);

    // A read that fails half-way, here a file that goes on past the 64 MiB the reader reads, leaves the playlist
    // empty rather than holding its first songs.
    h.load(list);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 1);
    const QString broken =
        h.writePlaylist({fixture("short_a_440.mp3"), fixture("short_b_880.mp3")}, QStringLiteral("broken.m3u"));
    QVERIFY(QFile::resize(broken, qint64(65) * 1024 * 1024));
    h.load(broken);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    QCOMPARE(h.program->PlaylistFile, broken);
    QVERIFY(h.program->transport().LastFile.isEmpty());
    QVERIFY(h.player().transport().engine().SongPosition() == 0);
    QVERIFY(h.messages->texts.isEmpty());

    // A file of another kind gives an empty playlist and the start finds nothing.
    h.load(h.writePlaylist({fixture("short_a_440.mp3")}, QStringLiteral("list.txt")));
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    QVERIFY(h.messages->texts.isEmpty());
}

void TestPlayer::extendedM3uWithLineFeedsPlays()
{
    Harness h;
    const QString a = fixture("short_a_440.mp3");
    // The entry is written relative to the list's folder, with a Windows separator.
    QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::copy(a, h.dir.filePath(QStringLiteral("sub/a.mp3"))));
    h.load(h.writePlaylist(
        {QStringLiteral("#EXTM3U"), QStringLiteral("#EXTINF:1,A tone"), QString(), QStringLiteral("sub\\a.mp3")},
        QStringLiteral("ext.m3u"), "\n"));
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 1);
    QCOMPARE(h.model().songAt(PlaylistModel::Pair::Normal, 0)->name(), QStringLiteral("a.mp3"));
    QCOMPARE(h.program->transport().CurrentFile, h.dir.path() + QStringLiteral("//sub/a.mp3"));
    expectTransport(h, Look::Playing);
    QCOMPARE(h.program->transport().TitleBanner, QString(25, ' ') + QStringLiteral("a.mp3") + QString(15, ' '));
}

// A named pipe under a song's name is refused like an unreadable file, without waiting for a writer: the window
// goes on answering, and Next plays the following song.
void TestPlayer::namedPipeInThePlaylistIsRefusedAtOnce()
{
    Harness h;
    const QString pipe = h.dir.filePath(QStringLiteral("pipe.mp3"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString a = fixture("short_a_440.mp3");
    int ticks = 0;
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&ticks] { ++ticks; });
    answering.start(10);
    h.load(h.writePlaylist({pipe, a}));
    QCOMPARE(h.program->transport().CurrentFile, pipe);
    QCOMPARE(h.model().PlayIndex, qint16(1));
    // Passed over: nothing plays, and the transport shows it until the next entry starts.
    expectTransport(h, Look::Stopped);
    QCOMPARE(h.program->transport().state(), Transport::State::PassingOver);
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(h.messages->texts.isEmpty());

    click(h.player().nextKey);
    QCOMPARE(h.program->transport().CurrentFile, a);
    expectTransport(h, Look::Playing);
    QVERIFY(h.playOn(200ms));
    QVERIFY(h.player().transport().engine().SongPosition() > 100);
    press(h.player().stopKey);
    release(h.player().stopKey);
}

// A 200 MB file without a LAME/Xing header (a long recording) starts at once, the window answering its timers
// throughout; once its frames are counted, the total time and the seek track show the exact length.
void TestPlayer::longSongWithoutHeaderOpensAtOnceAndItsLengthFollows()
{
    Harness h;
    QFile piece(fixture("sweep_stereo_44100_vbr_noheader.mp3"));
    QVERIFY(piece.open(QIODevice::ReadOnly));
    const QByteArray bytes = piece.readAll();
    constexpr qint64 pieceFrames = 883584;
    const qint64 copies = 200'000'000 / bytes.size() + 1;
    // In the harness's folder, which goes with the harness however the test ends.
    QFile song(h.dir.filePath(QStringLiteral("long.mp3")));
    QVERIFY(song.open(QIODevice::WriteOnly));
    for (qint64 i = 0; i < copies; ++i)
        QCOMPARE(song.write(bytes), qint64(bytes.size()));
    song.close();

    Player &p = h.player();
    QSignalSpy counted(&p.transport().engine(), &MSound::SongLengthChanged);
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = qMax(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    h.load(h.writePlaylist({song.fileName()}));
    // Playing before its frames are counted: the load did not wait for the count.
    expectTransport(h, Look::Playing);
    QVERIFY(counted.isEmpty());
    // Measured over the count alone (80 ms and more for 200 MB): not over the load before it, nor over the windows'
    // showing of the new length once it has come.
    connect(&p.transport().engine(), &MSound::SongLengthChanged, &answering, &QTimer::stop);
    answering.start(5);
    clock.start();
    QVERIFY(counted.wait(20000));
    // A count that held the window would leave one gap as long as the count itself. How long the window's timer
    // waits between its ticks is the machine's business (a loaded machine, a sanitizer build), so the gap is
    // measured against the count rather than against a fixed time.
    const qint64 counting = clock.elapsed();
    longestGap = qMax(longestGap, counting - lastTick);
    QVERIFY2(ticks >= 2, qPrintable(QStringLiteral("%1 ticks in a %2 ms count").arg(ticks).arg(counting)));
    QVERIFY2(longestGap * 2 < counting,
             qPrintable(
                 QStringLiteral("the window did not answer for %1 ms of a %2 ms count").arg(longestGap).arg(counting)));
    QCOMPARE(counted.count(), 1);

    const qint32 length = qint32(copies * pieceFrames * 1000 / 44100);
    QCOMPARE(p.transport().engine().SongLength(), length);
    const QTime total = p.transport().engine().TotalTime();
    QCOMPARE(p.totalTime->text(), TimeRowText(total, RowsShowHours(total)));
    QCOMPARE(p.seekTrack->width(), twips::toPixels(TrackWidthForLength(length)));
    press(p.stopKey);
    release(p.stopKey);
}

void TestPlayer::shuffledPlayStepsThroughTheShuffledList()
{
    // Draws 0.9, 0.1, 0.5 over three songs pick rows 2, 0, 1.
    Harness h({0.9f, 0.1f, 0.5f});
    const QStringList songs = {fixture("tone440_stereo_44100_cbr128.mp3"), fixture("short_b_880.mp3"),
                               fixture("tone1000_stereo_48000_cbr128.mp3")};
    h.load(h.writePlaylist(songs));
    Player &p = h.player();
    click(p.shuffleOnKey);
    QVERIFY(!p.shuffleOnKey->isShown());
    QVERIFY(p.shuffleOffKey->isShown());
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Shuffled), QStringList({songs[2], songs[0], songs[1]}));
    // songs[0] plays: it is row 1 of the shuffled list, so the next is row 2.
    QCOMPARE(h.model().ShuffleIndex, qint16(2));

    click(p.nextKey);
    QCOMPARE(h.program->transport().CurrentFile, songs[1]);
    QCOMPARE(h.program->playlistWindow().List3->selectedRow(), 2);
    QCOMPARE(h.model().ShuffleIndex, qint16(0));
    QCOMPARE(h.program->transport().TitleBanner,
             QString(26, ' ') + QStringLiteral("short_b_880.mp3") + QString(15, ' '));

    // Previous with at most 100 rows steps back by two: from 0 to the last row, which is row 2 again.
    click(p.previousKey);
    QCOMPARE(h.program->transport().CurrentFile, songs[1]);

    click(p.shuffleOffKey);
    QVERIFY(p.shuffleOnKey->isShown());
    QCOMPARE(h.model().count(PlaylistModel::Pair::Shuffled), 0);
    QCOMPARE(h.model().PlayIndex, qint16(2));
    press(p.stopKey);
    release(p.stopKey);
}

void TestPlayer::volumeSteps_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // The right channel's figure as the window shows it; -1 before the first song, when it shows none.
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("newLeft");
    QTest::addColumn<int>("newRight");
    QTest::addColumn<int>("saved");
    QTest::addColumn<QString>("label14");

    // SavedVolume starts at 33 in every row, so a row that leaves it alone shows 33.
    QTest::newRow("95 up clamps to 100 and is saved") << 95 << 95 << 95 << true << 5 << 100 << 100 << 100 << "20";
    QTest::newRow("100 up clamps, not saved") << 100 << 100 << 100 << true << 5 << 100 << 100 << 33 << "20";
    QTest::newRow("5 down steps to 0, saved 0") << 5 << 5 << 5 << false << 5 << 0 << 0 << 0 << "0";
    QTest::newRow("4 down clamps to 0, not saved") << 4 << 4 << 4 << false << 5 << 0 << 0 << 33 << "0";
    QTest::newRow("menu down at 20 clamps") << 20 << 20 << 20 << false << 25 << 0 << 0 << 33 << "0";
    QTest::newRow("menu up at 75 steps") << 75 << 75 << 75 << true << 25 << 100 << 100 << 100 << "20";
    QTest::newRow("menu up at 76 clamps") << 76 << 76 << 76 << true << 25 << 100 << 100 << 33 << "20";
    QTest::newRow("channels step apart") << 40 << 60 << 60 << true << 5 << 45 << 65 << 65 << "13";
    QTest::newRow("47 shows 9") << 52 << 52 << 52 << false << 5 << 47 << 47 << 47 << "9";
    QTest::newRow("before the first song the engine's volume counts")
        << 50 << 97 << -1 << true << 5 << 100 << 100 << 33 << "20";
}

void TestPlayer::volumeSteps()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, shown);
    QFETCH(bool, up);
    QFETCH(int, step);
    Harness h;
    Player &p = h.player();
    if (shown >= 0) {
        p.transport().setVolume(shown);
    }
    p.transport().engine().SetVolume(left, right);
    h.program->transport().SavedVolume = 33;
    p.transport().stepVolume(up, step);
    QTEST(p.transport().engine().VolumeLeft(), "newLeft");
    QTEST(p.transport().engine().VolumeRight(), "newRight");
    QTEST(int(h.program->transport().SavedVolume), "saved");
    QTEST(p.volumeReadout->text(), "label14");
    QCOMPARE(p.transport().volume().right, std::optional<int>(p.transport().engine().VolumeRight()));
    QCOMPARE(p.transport().volume().left, std::optional<int>(p.transport().engine().VolumeLeft()));
}

void TestPlayer::volumeButtonRampsWhileHeld()
{
    Harness h;
    Player &p = h.player();
    p.transport().setVolume(50);
    press(p.volumeUpKey);
    QVERIFY(!p.volumeUpKey->isShown());
    QTRY_VERIFY_WITH_TIMEOUT(p.transport().engine().VolumeRight() >= 65, Harness::EngineDeadlineMs);
    release(p.volumeUpKey);
    QVERIFY(p.volumeUpKey->isShown());
    const int held = p.transport().engine().VolumeRight();
    QTest::qWait(300);
    QCOMPARE(p.transport().engine().VolumeRight(), held);
    QCOMPARE(int(h.program->transport().SavedVolume), held);

    press(p.volumeDownKey);
    QTRY_VERIFY_WITH_TIMEOUT(p.transport().engine().VolumeRight() <= held - 10, Harness::EngineDeadlineMs);
    release(p.volumeDownKey);
    QVERIFY(!p.volumeDownRamp.isActive());
}

void TestPlayer::seekThumbDragAndRelease()
{
    Harness h;
    h.load(h.writePlaylist({fixture("sweep_stereo_44100_vbr.mp3")}));
    Player &p = h.player();
    SeekThumb *thumb = p.seekThumb;
    const qint32 length = p.transport().engine().SongLength();
    QVERIFY(qAbs(length - 20000) < 200);
    p.refreshTimer.stop(); // keep the refresh from moving the thumb while the test drags it

    const QPoint grab(4, 4);
    QTest::mousePress(thumb, Qt::LeftButton, {}, grab);
    // Far to the right: the thumb stops at length / 180 whole twips.
    QTest::mouseMove(thumb, grab + QPoint(400, 0));
    QCOMPARE(thumb->leftTwips(), double(length / 180));
    // Far to the left: it stops at 0.
    QTest::mouseMove(thumb, grab + QPoint(-400, 0));
    QCOMPARE(thumb->leftTwips(), 0.0);
    // Five pixels right of the grab: 75 twips, and the thumb follows the pointer.
    QTest::mouseMove(thumb, grab + QPoint(5, 0));
    QCOMPARE(thumb->leftTwips(), 75.0);
    QCOMPARE(thumb->x(), 5);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, grab);

    // The release seeks to 75 x 200 units of 0.9 ms: 13.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(p.transport().engine().SongPosition() - 13500) < 400, Harness::EngineDeadlineMs);
    press(p.stopKey);
    release(p.stopKey);
}

// A drag held over several refreshes: the refresh leaves the thumb under the pointer, and the release seeks to
// where the user let go.
void TestPlayer::seekDragOutlastsTheRefresh()
{
    Harness h;
    h.load(h.writePlaylist({fixture("sweep_stereo_44100_vbr.mp3")}));
    Player &p = h.player();
    SeekThumb *thumb = p.seekThumb;
    QVERIFY(p.refreshTimer.isActive());
    QVERIFY(h.playOn(1s));
    QVERIFY(h.refreshNowPlaying());
    QVERIFY(thumb->leftTwips() > 0);

    const QPoint grab(4, 4);
    QTest::mousePress(thumb, Qt::LeftButton, {}, grab);
    QTest::mouseMove(thumb, grab + QPoint(-400, 0));
    QTest::mouseMove(thumb, grab + QPoint(5, 0));
    QCOMPARE(thumb->leftTwips(), 75.0);
    // Two seconds of holding: four refreshes pass while the song plays on.
    QVERIFY(h.playOn(2s));
    for (int refresh = 0; refresh < 4; ++refresh)
        QVERIFY(h.refreshNowPlaying());
    QCOMPARE(thumb->leftTwips(), 75.0);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, grab + QPoint(5, 0));

    // 75 x 200 units of 0.9 ms: 13.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(p.transport().engine().SongPosition() - 13500) < 400, Harness::EngineDeadlineMs);
    QCOMPARE(h.program->transport().CurrentFile, fixture("sweep_stereo_44100_vbr.mp3"));
    // Once let go, the thumb follows the song again.
    QVERIFY(h.playOn(1s));
    QVERIFY(h.refreshNowPlaying());
    QVERIFY(thumb->leftTwips() > 75.0);
    press(p.stopKey);
    release(p.stopKey);
}

void TestPlayer::unplayableEntriesArePassedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atTheEnd");
    for (const char *kind : {"picture named mp3", "folder", "missing", "three bytes"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 in the middle").arg(QLatin1String(kind)))) << kind << false;
    }
    QTest::newRow("missing at the end") << "missing" << true;
}

// Writes an entry that no engine can play, of the kind the row names, and returns its path.
static QString unplayable(const QDir &dir, const QString &kind)
{
    const QString path = dir.filePath(QStringLiteral("bad %1.mp3").arg(kind));
    if (kind == QLatin1String("folder")) {
        dir.mkpath(path);
    } else if (kind != QLatin1String("missing")) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(kind == QLatin1String("three bytes")
                           ? QByteArray("ID3")
                           : QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(600, '\0'));
        }
    }
    return path;
}

// An entry that cannot be played is passed over after the pause between songs, showing meanwhile that nothing
// plays; the list goes on with the next entry, wrapping at its end.
void TestPlayer::unplayableEntriesArePassedOver()
{
    QFETCH(QString, kind);
    QFETCH(bool, atTheEnd);
    Harness h;
    const QString a = fixture("short_a_440.mp3");
    const QString b = fixture("short_b_880.mp3");
    const QString bad = unplayable(QDir(h.dir.path()), kind);
    const QStringList songs = atTheEnd ? QStringList{a, b, bad} : QStringList{a, bad, b};
    Transport &transport = h.program->transport();
    QStringList started;
    QList<Transport::State> states;
    connect(&transport, &Transport::songStarted, &transport, [&] { started << transport.CurrentFile; });
    connect(&transport, &Transport::stateChanged, &transport, [&](Transport::State state) { states << state; });
    h.load(h.writePlaylist(songs));

    // Both good songs, then the first again after the list wrapped: each song played to its end, each pause
    // between songs (after a song, and after the entry passed over) let run out.
    for (int step = 0; step < 10 && started.count() < 3; ++step) {
        if (transport.state() == Transport::State::Playing) {
            QVERIFY(h.playToEnd());
        } else {
            QVERIFY(h.pauseBetweenSongsRuns());
            QVERIFY(h.endPauseBetweenSongs());
        }
    }
    QCOMPARE(started, (QStringList{a, b, a}));
    QVERIFY(states.contains(Transport::State::PassingOver));
    expectTransport(h, Look::Playing);
    const qint32 before = transport.engine().SongPosition();
    QVERIFY(h.playOn(200ms));
    QVERIFY(transport.engine().SongPosition() > before);
    press(h.player().stopKey);
    release(h.player().stopKey);
}

// With nothing in the list that plays, each entry is tried once and the transport stops and shows it; the
// media-player status never says it plays.
void TestPlayer::listWithNothingPlayableStops()
{
    Harness h;
    const QDir dir(h.dir.path());
    Transport &transport = h.program->transport();
    QList<Transport::State> states;
    connect(&transport, &Transport::stateChanged, &transport, [&](Transport::State state) { states << state; });
    h.load(h.writePlaylist({unplayable(dir, QStringLiteral("missing")), unplayable(dir, QStringLiteral("folder"))}));
    QCOMPARE(transport.state(), Transport::State::PassingOver);
    expectTransport(h, Look::Stopped);
    QVERIFY(h.pauseBetweenSongsRuns());
    QVERIFY(h.endPauseBetweenSongs());
    QCOMPARE(transport.state(), Transport::State::Stopped);
    expectTransport(h, Look::Stopped);
    QVERIFY(!states.contains(Transport::State::Playing));
    QCOMPARE(h.model().PlayIndex, qint16(0));
    // Nothing more is tried: no pause runs that could start another entry.
    QSignalSpy starts(&transport, &Transport::songStarting);
    QVERIFY(!transport.pauseBetweenSongs().isActive());
    QCoreApplication::processEvents();
    QVERIFY(starts.isEmpty());
    QCOMPARE(h.sound->server.asked(), 0);
}

void TestPlayer::levelDisplayModeAndSpeedAreStored()
{
    Harness h;
    Player &p = h.player();
    p.StartLevelDisplay();
    QVERIFY(p.envelopeModeKey->isShown());
    QVERIFY(p.HiTime1.Enabled());
    QCOMPARE(p.HiTime1.Interval(), 15);
    QCOMPARE(p.intervalLabel->text(), QStringLiteral("15"));

    click(p.envelopeModeKey);
    QVERIFY(p.randomModeKey->isShown());
    QVERIFY(!p.envelopeModeKey->isShown());
    QVERIFY(p.HiTime2.Enabled());
    QVERIFY(!p.HiTime1.Enabled());
    QCOMPARE(h.program->settings().ReadSettingText(Root, QStringLiteral("Display")), QStringLiteral("False"));

    press(p.fasterKey);
    QVERIFY(!p.fasterKey->isShown());
    release(p.fasterKey);
    QVERIFY(p.fasterKey->isShown());
    QCOMPARE(p.HiTime2.Interval(), 10);
    QCOMPARE(p.intervalLabel->text(), QStringLiteral("10"));
    QCOMPARE(h.program->settings().ReadSettingNumber(Root, QStringLiteral("Oll Cust")), QStringLiteral("10"));

    // Down to 0: the trace lies flat and 0 is stored.
    click(p.fasterKey);
    click(p.fasterKey);
    QCOMPARE(p.HiTime1.Interval(), 0);
    QCOMPARE(p.intervalLabel->text(), QStringLiteral("0"));
    QCOMPARE(p.levelTrace->segmentY1(15), 195);
    QCOMPARE(h.program->settings().ReadSettingNumber(Root, QStringLiteral("Oll Cust")), QStringLiteral("0"));

    click(p.randomModeKey);
    QCOMPARE(h.program->settings().ReadSettingText(Root, QStringLiteral("Display")), QStringLiteral("True"));
    QVERIFY(p.HiTime1.Enabled());
}

void TestPlayer::levelDisplayStartsFromStoredSettings()
{
    Harness h;
    General &settings = h.program->settings();
    settings.WriteSettingText(Root, QStringLiteral("Display"), QStringLiteral("False"));
    settings.WriteSettingNumber(Root, QStringLiteral("Oll Cust"), 7);
    Player &p = h.player();
    p.StartLevelDisplay();
    QVERIFY(p.randomModeKey->isShown());
    QVERIFY(p.HiTime2.Enabled());
    QVERIFY(!p.HiTime1.Enabled());
    // 7 is no listed interval: the timers keep theirs, while the label shows it.
    QCOMPARE(p.intervalLabel->text(), QStringLiteral("7"));
    QCOMPARE(p.HiTime2.Interval(), 15);
}

void TestPlayer::endReportedAfterStopOnlyFlattensTheTrace()
{
    Harness h;
    Player &p = h.player();
    press(p.stopKey);
    release(p.stopKey);
    p.levelTrace->setPoints({});
    h.program->OutputLevel = 40;
    emit p.transport().engine().PlayEnded();
    QCOMPARE(p.levelTrace->segmentY1(2), 195);
    QCOMPARE(p.levelTrace->segmentY2(29), 195);
    QCOMPARE(h.program->OutputLevel, 0.0f);
    QCOMPARE(h.program->transport().state(), Transport::State::Stopped);
}

// With nothing playing the engine reads 0, and once a tick has drawn that, the trace stays as it is: the display's
// timers rest (keeping their interval and mode) until a song plays or goes on, or the mode changes.
void TestPlayer::levelDisplayRestsWhileNothingPlays()
{
    Harness h;
    Player &p = h.player();
    const auto atCentre = [&p] {
        for (int line = 1; line <= 29; ++line) {
            if (p.levelTrace->segmentY1(line) != 200 || p.levelTrace->segmentY2(line) != 200) {
                return false;
            }
        }
        return true;
    };
    p.StartLevelDisplay();
    QVERIFY(p.HiTime1.Enabled() && !p.HiTime1.Resting());
    QTRY_VERIFY(p.HiTime1.Resting());
    QVERIFY(p.HiTime1.Enabled());
    QCOMPARE(p.HiTime1.Interval(), 15);
    // Its first tick laid the trace on the centre line, Line2 included.
    QVERIFY(atCentre());
    QCOMPARE(p.levelReadout->text(), QStringLiteral("0"));

    h.load(h.writePlaylist({fixture("tone440_stereo_44100_cbr128.mp3")}));
    expectTransport(h, Look::Playing);
    QVERIFY(!p.HiTime1.Resting());
    QVERIFY(h.playOn(300ms));
    QTRY_VERIFY_WITH_TIMEOUT(!atCentre(), Harness::EngineDeadlineMs);
    QTest::qWait(100);
    QVERIFY(!p.HiTime1.Resting());

    click(p.pauseKey);
    QTRY_VERIFY(p.HiTime1.Resting());
    QVERIFY(atCentre());
    click(p.resumeKey);
    QVERIFY(!p.HiTime1.Resting());
    QVERIFY(h.playOn(300ms));
    QTRY_VERIFY_WITH_TIMEOUT(!atCentre(), Harness::EngineDeadlineMs);

    press(p.stopKey);
    release(p.stopKey);
    QTRY_VERIFY(p.HiTime1.Resting());
    // Another mode draws its own first tick: the envelope at 0 leaves the trace where it is, and rests.
    click(p.envelopeModeKey);
    QVERIFY(p.HiTime2.Enabled() && !p.HiTime2.Resting());
    QTRY_VERIFY(p.HiTime2.Resting());
    QVERIFY(atCentre());
}

// The 500 ms refresh of a paused song moves the title alone: the time rows, which read the same, and the black
// panels in front of them are not painted again. Playing on, the elapsed time repaints as it changes.
void TestPlayer::refreshRepaintsOnlyWhatChanged()
{
    Harness h;
    h.load(h.writePlaylist({fixture("sweep_stereo_44100_vbr.mp3")}));
    Player &p = h.player();
    QVERIFY(h.playOn(1300ms));
    QVERIFY(p.transport().engine().SongPosition() > 1200);
    click(p.pauseKey);
    QVERIFY(p.refreshTimer.isActive());
    QSignalSpy refreshes(&p.refreshTimer, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(refreshes.count() >= 1, Harness::EngineDeadlineMs);
    QCoreApplication::processEvents();

    const QList<QWidget *> still = {p.timeCaptionPanel, p.timeEndPanel, p.elapsedTime, p.totalTime};
    PaintCount count(still + QList<QWidget *>{p.titleStrip});
    refreshes.clear();
    QTRY_VERIFY_WITH_TIMEOUT(refreshes.count() >= 2, Harness::EngineDeadlineMs);
    QCoreApplication::processEvents();
    QVERIFY(count.paints.value(p.titleStrip) > 0);
    for (QWidget *widget : still) {
        QCOMPARE(count.paints.value(widget), 0);
    }

    click(p.resumeKey);
    const QString elapsed = p.elapsedTime->text();
    QVERIFY(h.playOn(1100ms));
    QTRY_VERIFY_WITH_TIMEOUT(p.elapsedTime->text() != elapsed, Harness::EngineDeadlineMs);
    QCoreApplication::processEvents();
    QTRY_VERIFY(count.paints.value(p.elapsedTime) > 0);
    press(p.stopKey);
    release(p.stopKey);
}

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
