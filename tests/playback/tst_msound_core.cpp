// The transport and its engine against a sound server that goes away, hangs or comes late, as a desktop's does: the
// state the windows show tells the truth meanwhile, the user-interface thread never waits on the server, and the
// song is heard again from where it was. The server is a private one of this test's own (PulseAudio, or PipeWire's
// PulseAudio service when VELLORO_SOUND_SERVER=pipewire), recorded at its null sink's monitor.

#include "base/RandomSource.h"
#include "components/SinkOutput.h"
#include "components/SoundServer.h"
#include "playback/Transport.h"
#include "playlist/PlaylistModel.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/PrivateSoundServer.h"
#include "support/PulseRecorder.h"
#include "support/ToneAnalysis.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

using State = Transport::State;

constexpr float SoundThreshold = 0.02f;
// The longest pause between two tries to reach the server is four seconds; a try may itself take two.
constexpr int BackTimeoutMs = 12000;

// A transport over a playlist of the given fixtures.
struct Core {
    explicit Core(const QStringList &files)
    {
        for (const QString &file : files)
            songs.AddSong(fixtures::path(file));
    }
    MSound &engine() { return transport.engine(); }

    PlaylistModel songs;
    RandomSource random;
    Transport transport{songs, random};
};

// True once the monitor hears sound, recorded afresh (a recorder does not outlive its server).
bool heard(PulseRecorder &recorder, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 from = recorder.frames();
    while (clock.elapsed() < timeoutMs) {
        if (tone::onset(recorder.channel(0, from), SoundThreshold) >= 0)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// The user-interface thread's longest wait while it runs: how late a 10 ms timer comes at worst.
class Lateness : public QObject
{
public:
    Lateness()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { worst_ = qMax(worst_, since_.restart() - 10); });
    }
    void start()
    {
        worst_ = 0;
        since_.start();
        timer_.start();
    }
    qint64 worst() const { return worst_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 worst_ = 0;
};

} // namespace

class TestMSoundCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void serverRestartMidSongIsHeardAgainFromWhereItWas();
    void hungServerNeverHoldsUpTheWindows();
    void hungServerDoesNotHoldUpTheEnd();
    void serverAbsentAtStartTakesTheSongUpWhenItComes();
    void streamCarriesTheProgramAndTheSong();
    void runningDryIsToldOnceAndTheEndIsNot();

private:
    PrivateSoundServer server_;
};

void TestMSoundCore::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixtures::path("tone440_stereo_44100_cbr128_60s.mp3")),
             "the audio fixtures are missing");
    QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    const QString info = server_.pactl({QStringLiteral("info")});
    QVERIFY2(info.contains(server_.pipeWire() ? QStringLiteral("PipeWire") : QStringLiteral("pulseaudio")),
             qPrintable(info));
}

void TestMSoundCore::cleanupTestCase()
{
    server_.stop();
}

// While the server is gone the song waits where it was last heard, the transport says nothing plays, and that is
// said once however often the engine tries; the server back, the song is heard again from that place.
void TestMSoundCore::serverRestartMidSongIsHeardAgainFromWhereItWas()
{
    Core core({QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3")});
    QSignalSpy lost(&core.transport, &Transport::soundLost);
    PulseRecorder before;
    QVERIFY2(before.start(), qPrintable(before.errorString()));
    QVERIFY(core.transport.Playit());
    QCOMPARE(core.transport.state(), State::Playing);
    QVERIFY(heard(before));
    QTRY_VERIFY(core.engine().SongPosition() > 1500);

    server_.halt();
    QTRY_COMPARE(core.transport.state(), State::WaitingForSound);
    const qint32 held = core.engine().SongPosition();
    QVERIFY2(held >= 1500, qPrintable(QString::number(held)));
    // Several tries go by (after 0.25, 0.5 and 1 s): the position stands and the loss is said once.
    QTest::qWait(2000);
    QCOMPARE(core.engine().SongPosition(), held);
    QCOMPARE(core.engine().GetLevel(), 0);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!core.transport.playing());

    QVERIFY2(server_.relaunch(), qPrintable(server_.errorString()));
    PulseRecorder after;
    QVERIFY2(after.start(), qPrintable(after.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(core.transport.state(), State::Playing, BackTimeoutMs);
    const qint32 resumedAt = core.engine().SongPosition();
    QVERIFY2(resumedAt >= held && resumedAt < held + 500,
             qPrintable(QStringLiteral("%1 ms after %2 ms").arg(resumedAt).arg(held)));
    QVERIFY(heard(after));
    QTRY_VERIFY(core.engine().SongPosition() > resumedAt + 500);
    QCOMPARE(lost.count(), 1);
    core.transport.stop();
}

// A hung server (stopped, its connections open) while the user presses Next, Pause and Seek: every press returns at
// once and the user-interface thread never waits more than 50 ms; the server going on, the new song is heard.
void TestMSoundCore::hungServerNeverHoldsUpTheWindows()
{
    Core core({QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3"),
               QStringLiteral("tone440_stereo_44100_cbr128_long.mp3")});
    QVERIFY(core.transport.Playit());
    QTRY_VERIFY(core.engine().SongPosition() > 500);

    server_.freeze();
    Lateness lateness;
    lateness.start();
    QTest::qWait(300);
    core.transport.next();
    QTest::qWait(500);
    core.transport.pause();
    QTest::qWait(300);
    core.transport.resume();
    core.transport.seek(2000);
    QTest::qWait(300);
    core.transport.stop();
    core.transport.next();
    // The engine thread waits out the server's deadlines meanwhile; the windows do not.
    QTest::qWait(3000);
    QVERIFY2(lateness.worst() <= 50, qPrintable(QStringLiteral("waited %1 ms").arg(lateness.worst())));
    QCOMPARE(core.transport.state(), State::WaitingForSound);
    QCOMPARE(core.transport.CurrentFile, fixtures::path("tone440_stereo_44100_cbr128_60s.mp3"));

    server_.thaw();
    QTRY_COMPARE_WITH_TIMEOUT(core.transport.state(), State::Playing, BackTimeoutMs);
    PulseRecorder recorder;
    QVERIFY2(recorder.start(), qPrintable(recorder.errorString()));
    QVERIFY(heard(recorder));
    QVERIFY(core.engine().SongPosition() < 3000);
    // The streams asked for while the server hung are not left with it: it holds the one that plays, on one
    // connection of the program.
    const QString ours = QStringLiteral("application.id = \"velloro\"");
    QTRY_COMPARE(server_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).count(ours), 1);
    QTRY_COMPARE(server_.pactl({QStringLiteral("list"), QStringLiteral("clients")}).count(ours), 1);
    core.transport.stop();
}

// The program ends while the server hangs and the engine waits on it for a new song's stream: the engine lets go of
// that wait instead of sitting out its two-second deadline.
void TestMSoundCore::hungServerDoesNotHoldUpTheEnd()
{
    auto core = std::make_unique<Core>(QStringList{QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3"),
                                                   QStringLiteral("tone440_stereo_44100_cbr128_long.mp3")});
    QVERIFY(core->transport.Playit());
    QTRY_VERIFY(core->engine().SongPosition() > 500);
    server_.freeze();
    core->transport.next();
    QTest::qWait(300);
    QElapsedTimer ending;
    ending.start();
    core.reset();
    const qint64 tookMs = ending.elapsed();
    server_.thaw();
    QVERIFY2(tookMs < 500, qPrintable(QStringLiteral("the end took %1 ms").arg(tookMs)));
}

// Started with no server at all, the song waits at its beginning and says so; a server that comes later plays it.
void TestMSoundCore::serverAbsentAtStartTakesTheSongUpWhenItComes()
{
    server_.halt();
    Core core({QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3")});
    QSignalSpy lost(&core.transport, &Transport::soundLost);
    QVERIFY(core.transport.Playit());
    QTRY_COMPARE(core.transport.state(), State::WaitingForSound);
    QCOMPARE(lost.count(), 1);
    QTest::qWait(1000);
    QCOMPARE(core.engine().SongPosition(), 0);
    QCOMPARE(lost.count(), 1);

    QVERIFY2(server_.relaunch(), qPrintable(server_.errorString()));
    PulseRecorder recorder;
    QVERIFY2(recorder.start(), qPrintable(recorder.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(core.transport.state(), State::Playing, BackTimeoutMs);
    QVERIFY(heard(recorder));
    QVERIFY(core.engine().SongPosition() < 2000);
    core.transport.stop();
}

// A mixer sees the program by its name, desktop entry and icon, playing music, named after the song the Player
// shows; the name follows the next song.
void TestMSoundCore::streamCarriesTheProgramAndTheSong()
{
    Core core({QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3"),
               QStringLiteral("tone440_stereo_44100_cbr128_long.mp3")});
    const auto property = [](const QString &key, const QString &value) {
        return QStringLiteral("%1 = \"%2\"").arg(key, value);
    };
    QVERIFY(core.transport.Playit());
    QTRY_VERIFY(server_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                    .contains(property(QStringLiteral("media.name"), core.transport.CurrentFileName)));
    const QString inputs = server_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    QVERIFY2(inputs.contains(property(QStringLiteral("media.role"), QStringLiteral("music"))), qPrintable(inputs));
    QVERIFY2(inputs.contains(property(QStringLiteral("application.name"), QStringLiteral("Velloro"))),
             qPrintable(inputs));
    QVERIFY2(inputs.contains(property(QStringLiteral("application.id"), QStringLiteral("velloro"))),
             qPrintable(inputs));
    QVERIFY2(inputs.contains(property(QStringLiteral("application.icon_name"), QStringLiteral("velloro"))),
             qPrintable(inputs));

    const QString first = core.transport.CurrentFileName;
    core.transport.next();
    QVERIFY(core.transport.CurrentFileName != first);
    QTRY_VERIFY(server_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                    .contains(property(QStringLiteral("media.name"), core.transport.CurrentFileName)));
    // One connection serves every song: the server knows one client of the program.
    const QString clients = server_.pactl({QStringLiteral("list"), QStringLiteral("clients")});
    QCOMPARE(clients.count(property(QStringLiteral("application.id"), QStringLiteral("velloro"))), 1);
    core.transport.stop();
}

// The server running out of samples before more of the song comes is a gap the listener heard: the log says so,
// with a warning the first time in a stream. Running dry after the last samples is how a stream ends, and says
// nothing; so does a song played to its end and the next one after it.
void TestMSoundCore::runningDryIsToldOnceAndTheEndIsNot()
{
    // PulseAudio's null sink holds a stream that ran dry until its start threshold is filled again, and tells the
    // client nothing of it (seen with its own client tools at the program's buffer sizes, too).
    if (!server_.pipeWire())
        QSKIP("PulseAudio's null sink does not tell a stream that it ran dry");
    const SoundFormat format(44100, 2);
    std::vector<qint16> tone;
    for (int frame = 0; frame < format.sampleRate(); ++frame) {
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440 * frame / format.sampleRate()));
        tone.insert(tone.end(), {sample, sample});
    }
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.engine.info=true"));
    const auto rules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    LogCapture log("velloro.engine");
    const QString dry = QStringLiteral("ran out of samples");
    std::unique_ptr<SinkOutput> output = SinkOutput::create(std::make_shared<SoundServer>(), format);
    QVERIFY(output);
    // Keeps the stream filled as the engine does (whatever room it has, as it comes) until told holds.
    const auto feedUntil = [&](const std::function<bool()> &told) {
        return QTest::qWaitFor(
            [&] {
                const qint64 frames = qMin<qint64>(output->freeFrames(), format.sampleRate());
                if (frames > 0)
                    output->write(tone.data(), frames);
                return told();
            },
            10000);
    };

    QVERIFY(output->start());
    QVERIFY(feedUntil([&] { return output->playedUSecs() > 500'000; }));
    // Played out: the server runs dry, and nothing yet says whether the song goes on.
    QTest::qWait(1000);
    QCOMPARE(log.warnings(dry).size(), 0);
    // More of it: the gap is told.
    QVERIFY(feedUntil([&] { return !log.warnings(dry).isEmpty(); }));
    // A second gap in the same stream is told as no more than information.
    QTest::qWait(1000);
    QVERIFY(feedUntil([&] { return !log.infos(dry).isEmpty(); }));
    QCOMPARE(log.warnings(dry).size(), 1);
    output->stop();
    output.reset();

    // A stream ends dry at every song's end: nothing is told of it.
    Core core({QStringLiteral("short_a_440.mp3"), QStringLiteral("tone440_stereo_44100_cbr128_60s.mp3")});
    QSignalSpy ended(&core.engine(), &MSound::PlayEnded);
    QVERIFY(core.transport.Playit());
    QVERIFY(ended.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(core.transport.CurrentFile, fixtures::path("tone440_stereo_44100_cbr128_60s.mp3"), 10000);
    QTRY_VERIFY(core.engine().SongPosition() > 1000);
    core.transport.stop();
    QCOMPARE(log.warnings(dry).size(), 1);
}

QTEST_MAIN(TestMSoundCore)
#include "tst_msound_core.moc"
