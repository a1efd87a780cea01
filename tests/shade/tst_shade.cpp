// The compact window driven through its real widgets, with the Player's engine playing real files into a fake
// output at the pace of a clock the test steps. Clicks land on whatever element lies at the pointer, so the stacking of
// PauseS over PauseS2 (and imgpause over imgPauseP) is part of what is tested.

#include "app/Program.h"
#include "app/Startup.h"
#include "base/Density.h"
#include "base/SkinImage.h"
#include "base/TextColour.h"
#include "base/Twips.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"
#include "shade/Shade.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace std::chrono_literals;

namespace
{

const QString Root = QStringLiteral("HKEY_LOCAL_MACHINE");

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

// The element that takes a press at the middle of `element`'s place: a hidden image lets the press through to
// what lies behind it.
QWidget *hitAt(QWidget *element)
{
    QWidget *window = element->window();
    const QPoint at = element->mapTo(window, element->rect().center());
    QWidget *target = window->childAt(at);
    return target ? target : window;
}

QPoint inside(QWidget *target, QWidget *element)
{
    return target->mapFrom(element->window(), element->mapTo(element->window(), element->rect().center()));
}

// Presses at the element's place and returns what took the press; the release goes to the same widget, as the
// window system's implicit grab delivers it.
QWidget *pressAt(QWidget *element)
{
    QWidget *target = hitAt(element);
    QTest::mousePress(target, Qt::LeftButton, {}, inside(target, element));
    return target;
}

void releaseOn(QWidget *target, QWidget *element)
{
    QTest::mouseRelease(target, Qt::LeftButton, {}, inside(target, element));
}

void clickAt(QWidget *element)
{
    releaseOn(pressAt(element), element);
}

// A program started as its main starts it (not a first run, so no preferences window), with a tray, playing on the
// fake sound.
struct Harness : TestProgram {
    explicit Harness(QList<float> draws = {0.5f}) : TestProgram(std::move(draws), true, Sound::Fake)
    {
        program->settings().WriteSettingText(Root, QStringLiteral("Check"), QStringLiteral("True"));
        StartProgram(*program, [this] { started = true; });
        QVERIFY(QTest::qWaitForWindowExposed(&player()));
        QTRY_VERIFY(started);
    }
    bool started = false;

    Shade &shade() { return program->shade(); }
    QString stored(const QString &name) { return program->settings().ReadSettingText(Root, name); }

    // Loads a playlist through a window's Load Playlist button, answering its dialog with `path`.
    void load(QWidget *button, const std::optional<QString> &path)
    {
        chooser->answers.enqueue(path);
        clickAt(button);
    }

    void stopPlaying() { clickAt(player().stopKey); }
};

// Playing with imgPauseP (and PauseS2) shown behind the pause images: a start by Play or Replay after a stop or
// a pause does not hide them.
enum class Look { Playing, Paused, Stopped, PlayingOverPause };

// The transport images of both windows, the volume images and the display timer, against the state table.
// PauseS2 has no row of its own there: it is shown by a pause and hidden by a resume, and nothing else moves it.
void expectTransport(Harness &h, Look look, bool pauseS2)
{
    Player &p = h.player();
    Shade &s = h.shade();
    const bool stopped = look == Look::Stopped;
    const bool paused = look == Look::Paused;
    QCOMPARE(p.playKey->isShown(), stopped);
    QCOMPARE(p.pauseKey->isShown(), !paused);
    QCOMPARE(p.resumeKey->isShown(), paused || stopped || look == Look::PlayingOverPause);
    QCOMPARE(p.stopKey->isShown(), !stopped);
    QCOMPARE(s.PlayS->isShown(), stopped);
    QCOMPARE(s.PauseS->isShown(), !paused);
    QCOMPARE(s.PauseS2->isShown(), pauseS2);
    QCOMPARE(s.StopS->isShown(), !stopped);
    QCOMPARE(p.volumeUpKey->isEnabled(), !stopped);
    QCOMPARE(p.volumeDownKey->isEnabled(), !stopped);
    QCOMPARE(p.refreshTimer.isActive(), !stopped);
}

// Whether the engine's position moves with the clock, as the images say it should. Standing still, the engine is
// given the time of a few of its passes to show a position it should not have.
void expectSound(Harness &h, bool moving)
{
    const qint32 before = h.engine().SongPosition();
    if (moving) {
        QVERIFY(h.playOn(300ms));
        QVERIFY(h.engine().SongPosition() > before + 100);
    } else {
        QVERIFY(h.stepClock(300ms));
        QTest::qWait(300);
        QVERIFY(qAbs(h.engine().SongPosition() - before) < 30);
    }
}

void expectAtStart(Harness &h)
{
    Shade &s = h.shade();
    for (SkinImage *image : {s.PlayS, s.PauseS, s.PauseS2, s.StopS}) {
        QVERIFY2(image->isShown(), qPrintable(image->objectName()));
    }
    QCOMPARE(hitAt(s.PauseS), s.PauseS);
}

} // namespace

class TestShade : public QObject
{
    Q_OBJECT

private slots:
    void elements_data();
    void elements();
    void transportFromEitherWindow_data();
    void transportFromEitherWindow();
    void replayRestartsTheSongFromItsBeginning_data();
    void replayRestartsTheSongFromItsBeginning();
    void replayWithNothingToPlayChangesNothing_data();
    void replayWithNothingToPlayChangesNothing();
    void previousInShuffledMode_data();
    void previousInShuffledMode();
    void pressedButtonsShowAgain();
    void loadPlaylist();
    void backToTheNormalWindowsAndAgain();
    void closedByTheWindowSystemGoesBackToTheNormalWindows();
    void exitSavesNothing();
    void surfaceDragsAndRightButtonOpensTheToolsMenu();
    void shadeModeOnlyAtTheDesignedDensity();
};

void TestShade::elements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // twips
    QTest::addColumn<QString>("tip");
    QTest::newRow("PlayS") << "PlayS" << QRect(1140, 40, 105, 90) << "Play";
    QTest::newRow("PauseS") << "PauseS" << QRect(1300, 40, 60, 90) << "Pause";
    QTest::newRow("PauseS2") << "PauseS2" << QRect(1300, 40, 60, 90) << "";
    QTest::newRow("StopS") << "StopS" << QRect(1430, 40, 90, 90) << "Stop";
    QTest::newRow("PreviousS") << "PreviousS" << QRect(1580, 40, 105, 90) << "Previous Song";
    QTest::newRow("NextS") << "NextS" << QRect(1740, 40, 105, 90) << "Next Song";
    QTest::newRow("LoadS") << "LoadS" << QRect(1890, 40, 120, 90) << "Load Playlist";
    QTest::newRow("shadeshade") << "shadeshade" << QRect(2220, 40, 120, 90) << "Normal Mode";
    QTest::newRow("shadeClose") << "shadeClose" << QRect(2410, 40, 120, 90) << "Exit Velloro";
    QTest::newRow("Picture1") << "Picture1" << QRect(40, 30, 210, 100) << "";
    QTest::newRow("Picture2") << "Picture2" << QRect(720, 30, 250, 100) << "";
}

void TestShade::elements()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, tip);
    TestProgram h;
    Shade &s = h.program->shade();
    QVERIFY(!s.isVisible());
    QCOMPARE(s.size(), QSize(twips::toPixels(2640), twips::toPixels(180)));
    QCOMPARE(s.windowTitle(), QStringLiteral("Form1"));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    auto *element = s.findChild<QWidget *>(name);
    QVERIFY(element);
    QCOMPARE(element->geometry(), twips::rect(place.x(), place.y(), place.width(), place.height()));
    QCOMPARE(element->toolTip(), tip);
    // The time, minutes and seconds alone, lies between the panels.
    QCOMPARE(s.Label3->text(), QStringLiteral("00:00"));
    QCOMPARE(s.Label3->x(), s.Picture1->geometry().right() + 1);
    QCOMPARE(s.Label3->geometry().right() + 1, s.Picture2->x());
    QCOMPARE(s.Label3->y(), 0);
    QCOMPARE(s.Label3->palette().color(QPalette::WindowText), QColor(0xff, 0, 0));
    QVERIFY(s.Label3->font().bold());
    QCOMPARE(s.Label3->font().pointSizeF(), 6.75);
    QVERIFY(s.children().indexOf(s.Picture1) > s.children().indexOf(s.Label3));
    QVERIFY(s.children().indexOf(s.Picture2) > s.children().indexOf(s.Label3));
    QCOMPARE(s.Picture1->palette().color(QPalette::Window), QColor(Qt::black));
}

void TestShade::transportFromEitherWindow_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("pauseS2");
    QTest::addColumn<int>("song"); // row of the two-song playlist that CurrentFile names at the end

    auto row = [](const char *name, QStringList actions, Look look, bool pauseS2, int song) {
        QTest::newRow(name) << actions << int(look) << pauseS2 << song;
    };
    row("pause on Shade", {"pause S"}, Look::Paused, true, 0);
    row("pause on Player, resume on Shade", {"pause P", "pause S"}, Look::Playing, false, 0);
    row("pause on Shade, resume on Player", {"pause S", "pause P"}, Look::Playing, false, 0);
    row("stop on Shade", {"stop S"}, Look::Stopped, true, 0);
    row("pause, then stop on Shade", {"pause P", "stop S"}, Look::Stopped, true, 0);
    row("stop, then replay on Shade", {"stop P", "replay S"}, Look::PlayingOverPause, true, 0);
    row("pause, then replay on Shade", {"pause S", "replay S"}, Look::PlayingOverPause, true, 0);
    row("stop on Player, next on Shade", {"stop P", "next S"}, Look::Playing, true, 1);
    row("stop on Shade, next on Player", {"stop S", "next P"}, Look::Playing, true, 1);
    row("paused, next on Shade", {"pause P", "next S"}, Look::Playing, true, 1);
    row("previous on Shade from the first row", {"previous S"}, Look::Playing, true, 1);
    row("stop on Shade, previous on Player", {"stop S", "previous P"}, Look::Playing, true, 1);
    row("stop on Shade, play on Player", {"stop S", "play P"}, Look::PlayingOverPause, true, 0);
}

void TestShade::transportFromEitherWindow()
{
    QFETCH(QStringList, actions);
    QFETCH(int, look);
    QFETCH(bool, pauseS2);
    QFETCH(int, song);

    Harness h;
    Player &p = h.player();
    const QStringList songs{fixture("tone440_stereo_44100_cbr128_60s.mp3"),
                            fixture("tone1000_stereo_48000_cbr128.mp3")};
    h.load(p.loadKey, h.writePlaylist(songs));
    expectTransport(h, Look::Playing, true);

    for (const QString &action : actions) {
        Shade &s = h.shade();
        const QHash<QString, QWidget *> at{
            {"pause P", p.pauseKey},     {"pause S", s.PauseS},        {"stop P", p.stopKey}, {"stop S", s.StopS},
            {"replay S", s.PlayS},       {"play P", p.playKey},        {"next P", p.nextKey}, {"next S", s.NextS},
            {"previous S", s.PreviousS}, {"previous P", p.previousKey}};
        QVERIFY2(at.contains(action), qPrintable(action));
        clickAt(at.value(action));
    }
    expectTransport(h, Look(look), pauseS2);
    QCOMPARE(h.program->transport().CurrentFile, songs.at(song));
    expectSound(h, Look(look) != Look::Paused && Look(look) != Look::Stopped);
    h.stopPlaying();
}

void TestShade::replayRestartsTheSongFromItsBeginning_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("while playing") << false;
    QTest::newRow("while paused") << true;
}

void TestShade::replayRestartsTheSongFromItsBeginning()
{
    QFETCH(bool, paused);
    Harness h;
    Player &p = h.player();
    const QString song = fixture("tone440_stereo_44100_cbr128_60s.mp3");
    h.load(p.loadKey, h.writePlaylist({song, fixture("short_a_440.mp3")}));
    QVERIFY(h.playOn(1300ms));
    QVERIFY(p.transport().engine().SongPosition() > 1200);
    if (paused) {
        clickAt(h.shade().PauseS);
    }
    const qint16 playIndex = h.model().PlayIndex;
    h.program->transport().LastFile.clear();

    clickAt(h.shade().PlayS);
    QVERIFY(p.transport().engine().SongPosition() < 600);
    expectSound(h, true);
    QCOMPARE(h.program->transport().CurrentFile, song);
    QCOMPARE(h.program->transport().LastFile, song);
    // Neither the playlist nor its positions are consulted.
    QCOMPARE(h.model().PlayIndex, playIndex);
    QCOMPARE(h.program->playlistWindow().List2->selectedRow(), 0);
    QCOMPARE(h.program->transport().TitleBanner,
             QString(25, ' ') + QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3") + QString(12, ' '));
    QCOMPARE(p.tagFlag->text(), QStringLiteral("No"));
    expectTransport(h, paused ? Look::PlayingOverPause : Look::Playing, true);
    h.stopPlaying();
}

void TestShade::replayWithNothingToPlayChangesNothing_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("no song started yet") << "start";
    QTest::newRow("the stopped song's file is gone") << "stopped";
    QTest::newRow("the playing song's file is gone") << "playing";
}

void TestShade::replayWithNothingToPlayChangesNothing()
{
    QFETCH(QString, before);
    Harness h;
    Player &p = h.player();
    if (before != QLatin1String("start")) {
        const QString copy = h.dir.filePath(QStringLiteral("copy.mp3"));
        QVERIFY(QFile::copy(fixture("tone440_stereo_44100_cbr128.mp3"), copy));
        h.load(p.loadKey, h.writePlaylist({copy}));
        if (before == QLatin1String("stopped")) {
            clickAt(h.shade().StopS);
        }
        QVERIFY(QFile::remove(copy));
    }
    const QString current = h.program->transport().CurrentFile;

    clickAt(h.shade().PlayS);
    QCOMPARE(h.ends, 0);
    QCOMPARE(h.program->transport().CurrentFile, current);
    QVERIFY(h.messages->texts.isEmpty());
    if (before == QLatin1String("playing")) {
        // The song that plays from its open file goes on.
        expectTransport(h, Look::Playing, true);
        expectSound(h, true);
    } else if (before == QLatin1String("stopped")) {
        expectTransport(h, Look::Stopped, true);
    } else {
        expectAtStart(h);
        QVERIFY(p.playKey->isShown());
        QVERIFY(!p.resumeKey->isShown());
        QVERIFY(p.volumeUpKey->isEnabled());
        QVERIFY(!p.refreshTimer.isActive());
        QVERIFY(h.program->transport().LastFile.isEmpty());
    }
}

void TestShade::previousInShuffledMode_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shuffleIndexAfter");
    // Up to 100 songs ShuffleIndex names the next song: Previous steps back by two and the start advances by one.
    QTest::newRow("100 songs") << 100 << 1;
    // Above 100 it names the song playing: Previous steps back by one and the start stays there.
    QTest::newRow("101 songs") << 101 << 1;
}

void TestShade::previousInShuffledMode()
{
    QFETCH(int, count);
    QFETCH(int, shuffleIndexAfter);
    // Draws that build the shuffled order as the playlist reversed (used only up to 100 songs).
    QList<float> draws;
    for (int k = count - 1; k >= 0; --k) {
        draws << DrawFor(k, count);
    }
    Harness h(draws);
    Player &p = h.player();
    // The level display draws from the same source, 30 draws a tick, for as many ticks as the start has lasted: it
    // is held still and the draws start over, so that the shuffled order takes the draws above.
    p.HiTime1.SetEnabled(false);
    p.HiTime2.SetEnabled(false);
    h.random->restart();
    QStringList songs;
    for (int i = 0; i < count; ++i) {
        const QString link = h.dir.filePath(QStringLiteral("song%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(QFile::link(fixture("tone440_stereo_44100_cbr128.mp3"), link));
        songs << link;
    }
    h.load(p.loadKey, h.writePlaylist(songs));
    clickAt(p.shuffleOnKey);
    QVERIFY(h.model().ShuffleMode);

    Shade &s = h.shade();
    clickAt(s.NextS);
    clickAt(s.NextS);
    const int playing = h.program->playlistWindow().List3->selectedRow();
    QCOMPARE(h.program->transport().CurrentFile, h.model().SongPath(PlaylistModel::Pair::Shuffled, playing));
    QVERIFY(playing >= 1);

    clickAt(s.PreviousS);
    QCOMPARE(h.program->playlistWindow().List3->selectedRow(), playing - 1);
    QCOMPARE(h.program->transport().CurrentFile, h.model().SongPath(PlaylistModel::Pair::Shuffled, playing - 1));
    QCOMPARE(h.model().ShuffleIndex, qint16(shuffleIndexAfter));
    expectTransport(h, Look::Playing, true);
    h.stopPlaying();
}

// The pressed look: a press hides the image and the release shows it again, Previous before its song starts
// and Next only once the next song has started. The transport images have none.
void TestShade::pressedButtonsShowAgain()
{
    Harness h;
    h.load(h.player().loadKey,
           h.writePlaylist({fixture("tone440_stereo_44100_cbr128.mp3"), fixture("short_a_440.mp3")}));
    Shade &s = h.shade();
    // What each song start sees of the button that started it.
    SkinImage *pressed = nullptr;
    std::optional<bool> shownDuringStart;
    QObject::connect(&h.model(), &PlaylistModel::songChosen, &s, [&] {
        if (pressed) {
            shownDuringStart = pressed->isShown();
        }
    });
    const QList<QPair<SkinImage *, bool>> buttons{{s.PreviousS, true}, {s.NextS, false}};
    for (const auto &[button, shownFirst] : buttons) {
        QWidget *target = pressAt(button);
        QCOMPARE(target, button);
        QVERIFY(!button->isShown());
        pressed = button;
        shownDuringStart.reset();
        releaseOn(target, button);
        pressed = nullptr;
        QVERIFY2(shownDuringStart.has_value(), qPrintable(button->objectName()));
        QCOMPARE(*shownDuringStart, shownFirst);
        QVERIFY(button->isShown());
    }
    h.chooser->answers.enqueue(std::nullopt);
    QWidget *load = pressAt(s.LoadS);
    QVERIFY(!s.LoadS->isShown());
    releaseOn(load, s.LoadS);
    QVERIFY(s.LoadS->isShown());

    QWidget *stop = pressAt(s.StopS);
    QVERIFY(s.StopS->isShown());
    QVERIFY(h.player().refreshTimer.isActive());
    releaseOn(stop, s.StopS);
    QVERIFY(!s.StopS->isShown());
    QVERIFY(!h.player().refreshTimer.isActive());
}

void TestShade::loadPlaylist()
{
    Harness h;
    Player &p = h.player();
    const QString first = fixture("tone440_stereo_44100_cbr128_60s.mp3");
    const QString firstList = h.writePlaylist({first}, QStringLiteral("first.m3u"));
    h.load(p.loadKey, firstList);
    QCOMPARE(h.program->transport().LastFile, first);
    Shade &s = h.shade();

    // Cancel changes nothing: the song plays on.
    h.load(s.LoadS, std::nullopt);
    QCOMPARE(h.chooser->requests.constLast().title, QStringLiteral("Load Playlist"));
    QCOMPARE(h.program->PlaylistFile, firstList);
    QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList{first});
    expectTransport(h, Look::Playing, true);
    expectSound(h, true);

    // A list with nothing to play: the engine and the display stop, and LastFile still names the song, so that
    // the Play button restarts it.
    const QString empty = h.writePlaylist({}, QStringLiteral("empty.m3u"));
    h.load(s.LoadS, empty);
    QCOMPARE(h.program->PlaylistFile, empty);
    QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    QCOMPARE(h.program->transport().LastFile, first);
    QVERIFY(!p.refreshTimer.isActive());
    expectSound(h, false);

    // A chosen list plays from its first row, in normal order.
    const QStringList second{fixture("tone1000_stereo_48000_cbr128.mp3"), fixture("short_b_880.mp3")};
    const QString secondList = h.writePlaylist(second, QStringLiteral("second.m3u"));
    clickAt(p.shuffleOnKey);
    h.load(s.LoadS, secondList);
    QCOMPARE(h.program->PlaylistFile, secondList);
    QCOMPARE(h.model().names(PlaylistModel::Pair::Normal),
             QStringList({"tone1000_stereo_48000_cbr128.mp3", "short_b_880.mp3"}));
    QVERIFY(!h.model().ShuffleMode);
    QCOMPARE(h.program->transport().CurrentFile, second.at(0));
    QCOMPARE(h.model().PlayIndex, qint16(1));
    QVERIFY(s.LoadS->isShown());
    expectTransport(h, Look::Playing, true);
    expectSound(h, true);
    h.stopPlaying();
}

void TestShade::backToTheNormalWindowsAndAgain()
{
    if (!IsDefaultDensity()) {
        QSKIP("the compact window is only offered at 96 dpi");
    }
    Harness h;
    Player &p = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    p.move(120, 90);
    list.move(300, 400);
    const QPoint playerAt = p.pos();
    const QPoint listAt = list.pos();
    const QStringList songs{fixture("tone440_stereo_44100_cbr128_60s.mp3"), fixture("short_b_880.mp3")};
    h.load(p.loadKey, h.writePlaylist(songs));
    // Long enough that the elapsed time no longer reads as the label's first text.
    QVERIFY(h.playOn(1600ms));
    QVERIFY(p.transport().engine().SongPosition() > 1500);

    clickAt(p.compactKey);
    QPointer<Shade> first(&h.shade());
    QVERIFY(first->isVisible());
    QVERIFY(!p.isVisible());
    QVERIFY(!list.isVisible());
    QCOMPARE(first->pos(), playerAt);
    // With the next refresh the taskbar follows the scrolling title, and the strip shows the elapsed time.
    QVERIFY(h.refreshNowPlaying());
    QCOMPARE(first->windowTitle(), p.titleStrip->text());
    QCOMPARE(first->Label3->text(), p.elapsedTime->text());
    clickAt(first->PauseS);
    QVERIFY(!first->PauseS->isShown());
    QVERIFY(first->PauseS2->isShown());

    QWidget *target = pressAt(first->shadeshade);
    QVERIFY(!first->shadeshade->isShown());
    releaseOn(target, first->shadeshade);
    QVERIFY(p.isVisible());
    QVERIFY(list.isVisible());
    QCOMPARE(p.pos(), playerAt);
    QCOMPARE(list.pos(), listAt);
    // A fresh window stands in at once, hidden, in its first state; the one that was closed goes.
    QVERIFY(h.program->hasShade());
    Shade &fresh = h.shade();
    QVERIFY(&fresh != first.data());
    QVERIFY(!fresh.isVisible());
    QTRY_VERIFY(first.isNull());
    // The fresh strip offers what the main window offers: the song is paused, so its key resumes.
    expectTransport(h, Look::Paused, true);
    QCOMPARE(fresh.windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(fresh.Label3->text(), QStringLiteral("00:00"));
    // Hidden, it still receives the refresh, which goes on while the song is paused.
    QVERIFY(h.refreshNowPlaying());
    QCOMPARE(fresh.windowTitle(), p.titleStrip->text());
    QCOMPARE(fresh.Label3->text(), p.elapsedTime->text());

    // Switching again shows the transport as it stands, and the caption moves on with the next refresh. The
    // strip's resume key resumes the sound, and both windows show it playing.
    clickAt(p.compactKey);
    QVERIFY(fresh.isVisible());
    QCOMPARE(fresh.pos(), playerAt);
    expectTransport(h, Look::Paused, true);
    expectSound(h, false);
    const QString caption = fresh.windowTitle();
    QVERIFY(h.refreshNowPlaying());
    QVERIFY(fresh.windowTitle() != caption);
    QCOMPARE(fresh.windowTitle(), p.titleStrip->text());
    clickAt(fresh.PauseS2);
    QCOMPARE(h.program->transport().state(), Transport::State::Playing);
    expectTransport(h, Look::Playing, false);
    expectSound(h, true);
    clickAt(fresh.NextS);
    QCOMPARE(h.program->transport().CurrentFile, songs.at(1));
    expectTransport(h, Look::Playing, false);
    h.stopPlaying();
}

void TestShade::closedByTheWindowSystemGoesBackToTheNormalWindows()
{
    Harness h;
    Player &p = h.player();
    p.hide();
    h.program->playlistWindow().hide();
    QPointer<Shade> shown(&h.shade());
    shown->show();
    QVERIFY(shown->close());
    QVERIFY(p.isVisible());
    QVERIFY(h.program->playlistWindow().isVisible());
    QVERIFY(!h.shade().isVisible());
    QTRY_VERIFY(shown.isNull());
    QCOMPARE(h.ends, 0);
}

void TestShade::exitSavesNothing()
{
    Harness h;
    Player &p = h.player();
    h.load(p.loadKey, h.writePlaylist({fixture("tone440_stereo_44100_cbr128_60s.mp3")}));
    QVERIFY(!h.program->PlaylistFile.isEmpty());
    QVERIFY(p.trayIcon());
    Shade &s = h.shade();

    QWidget *target = pressAt(s.shadeClose);
    QVERIFY(!s.shadeClose->isShown());
    QCOMPARE(h.ends, 0);
    releaseOn(target, s.shadeClose);
    QCOMPARE(h.ends, 1);
    QVERIFY(s.shadeClose->isShown());
    for (const char *name : {"String Value2", "Drive1", "Dir1", "File1"}) {
        QCOMPARE(h.stored(QString::fromLatin1(name)), QStringLiteral("Error"));
    }
    // The tray icon is left to the end of the process.
    QVERIFY(p.trayIcon());

    // Nor does the program's end write them: the settings file keeps only what was stored before.
    h.program.reset();
    QFile settings(h.dir.filePath(QStringLiteral("settings.reg")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    QVERIFY(text.contains("\"Check\""));
    for (const char *name : {"String Value2", "Drive1", "Dir1", "File1"}) {
        QVERIFY2(!text.contains(QByteArray("\"") + name + '"'), name);
    }
}

void TestShade::surfaceDragsAndRightButtonOpensTheToolsMenu()
{
    Harness h;
    Shade &s = h.shade();
    s.move(200, 100);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    const QPoint at = s.pos();

    // The right button opens the Tools menu over the strip and over its time display, and moves nothing.
    QMenu *menu = h.program->toolsMenu().mnuFile;
    for (QWidget *surface : std::initializer_list<QWidget *>{&s, s.Label3}) {
        bool opened = false;
        const QMetaObject::Connection shown = QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
            QTimer::singleShot(0, menu, [&] {
                opened = menu->isVisible();
                menu->close();
            });
        });
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(20, 5));
        QObject::disconnect(shown);
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(20, 5));
        QVERIFY2(opened, qPrintable(surface->objectName()));
        QCOMPARE(s.pos(), at);
    }

    // The left button drags it: the window system's move where it takes one, else the strip follows the pointer.
    const QPoint grab(150, 6);
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(40, 25)), QPointF(s.mapToGlobal(grab + QPoint(40, 25))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &move);
    QTest::mouseRelease(&s, Qt::LeftButton, {}, grab + QPoint(40, 25));
    QCOMPARE(s.pos(), at + QPoint(40, 25));
}

// The strip is drawn for 96 dpi; elsewhere the image does nothing. Run a second time at another density (see
// the test list).
void TestShade::shadeModeOnlyAtTheDesignedDensity()
{
    const bool otherDensity = qEnvironmentVariableIsSet("VELLORO_TEST_OTHER_DENSITY");
    QCOMPARE(IsDefaultDensity(), !otherDensity);
    Harness h;
    Player &p = h.player();
    frmPlaylist &list = h.program->playlistWindow();
    p.move(150, 60);
    const QPoint at = p.pos();
    QTest::mouseClick(p.compactKey, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(p.isVisible(), otherDensity);
    QCOMPARE(list.isVisible(), otherDensity);
    QCOMPARE(h.program->hasShade() && h.shade().isVisible(), !otherDensity);
    if (!otherDensity) {
        QCOMPARE(h.shade().pos(), at);
    }
}

QTEST_MAIN(TestShade)
#include "tst_shade.moc"
