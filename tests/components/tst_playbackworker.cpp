// The playback engine's state machine without a sound server: the worker plays real MP3 files into a fake
// output that plays at the pace of a clock the test steps by hand, so every run, pause, seek, end and failure of
// the output happens at a known moment. Nothing here waits on the wall clock.

#include "components/AudioOutput.h"
#include "components/EngineClock.h"
#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/PlayClock.h"
#include "components/PlaybackWorker.h"
#include "support/FakeServer.h"
#include "support/Fixtures.h"
#include "support/SteppedClock.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// The worker with everything it works with, and the engine thread's loop played by hand: run a service pass,
// move the clock on by as long as the pass asked to sleep.
class Rig
{
public:
    Rig() : play(clock), worker(play, meter, volume, server.factory(), clock), ended(&worker, &PlaybackWorker::ended) {}

    bool load(const QString &name)
    {
        QString error;
        std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(fixtures::path(name), error);
        if (!decoder)
            return false;
        rate = decoder->rate();
        length = decoder->lengthFrames();
        worker.load(std::move(decoder));
        return true;
    }

    // Services the worker for the given stepped time, or until the song ends; returns the last answer.
    int run(std::chrono::milliseconds span)
    {
        const qint64 until = clock.ms() + span.count();
        const qsizetype endsBefore = ended.count();
        int wait = -1;
        while (clock.ms() < until && ended.count() == endsBefore) {
            wait = worker.service();
            if (ended.count() != endsBefore)
                break;
            clock.advance(
                std::chrono::milliseconds(wait < 0 ? until - clock.ms() : qMin<qint64>(wait, until - clock.ms())));
        }
        return wait;
    }
    // Runs until the song ends (at most a minute of stepped time); the stepped time it took.
    qint64 runToEnd()
    {
        const qint64 from = clock.ms();
        run(60s);
        return clock.ms() - from;
    }

    qint64 heardMs() const { return play.heardFrame() * 1000 / rate; }
    qint64 lengthMs() const { return length * 1000 / rate; }
    qint64 frameAt(qint64 ms) const { return ms * rate / 1000; }

    SteppedClock clock;
    FakeServer server{clock};
    PlayClock play;
    LevelMeter meter;
    VolumeSetting volume;
    PlaybackWorker worker;
    QSignalSpy ended;
    int rate = 0;
    qint64 length = 0;
};

// Every sample of a fixture, as the worker hands it over at full volume.
std::vector<qint16> decodeAll(const QString &name)
{
    QString error;
    const auto decoder = Mp3Decoder::open(fixtures::path(name), error);
    std::vector<qint16> samples;
    if (!decoder)
        return samples;
    std::vector<qint16> block(4096 * size_t(decoder->channels()));
    qint64 frames = 0;
    while ((frames = decoder->read(block.data(), 4096)) > 0)
        samples.insert(samples.end(), block.begin(), block.begin() + frames * decoder->channels());
    return samples;
}

// True when the first frames of a run are the song's own from frame on.
bool runBeginsAt(const FakeRecord &record, const std::vector<qint16> &song, qint64 frame, int channels)
{
    const size_t count = 1024 * size_t(channels);
    if (record.written.size() < count || song.size() < size_t(frame) * channels + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (qAbs(record.written[i] - song[size_t(frame) * channels + i]) > 1)
            return false;
    }
    return true;
}

} // namespace

// The position heard, to the millisecond (frames convert to whole milliseconds either way).
#define VERIFY_HEARD(rig, ms)                                                                                          \
    QVERIFY2(qAbs((rig).heardMs() - (ms)) <= 1, qPrintable(QStringLiteral("heard %1 ms").arg((rig).heardMs())))
// A span of stepped time, to within the engine's slack at the end of a song.
#define VERIFY_TOOK(span, ms)                                                                                          \
    do {                                                                                                               \
        const qint64 took = (span);                                                                                    \
        QVERIFY2(qAbs(took - (ms)) <= 5, qPrintable(QStringLiteral("took %1 ms, not %2").arg(took).arg(ms)));          \
    } while (false)

class TestPlaybackWorker : public QObject
{
    Q_OBJECT

private slots:
    void playsToTheEndAndEndsOnce_data();
    void playsToTheEndAndEndsOnce();
    void eachTopUpIsOneWrite();
    void pauseHoldsAndResumeGoesOnWithTheSameOutput();
    void stopEndsTheRunWithoutAnEnd_data();
    void stopEndsTheRunWithoutAnEnd();
    void seekInEveryState_data();
    void seekInEveryState();
    void seekToTheEndEndsOnce_data();
    void seekToTheEndEndsOnce();
    void loadingASongStopsAndForgetsTheOldOne();
    void refusedOrMissingOutputHoldsAndTriesAgain_data();
    void refusedOrMissingOutputHoldsAndTriesAgain();
    void lostServerHoldsAndGoesOnFromWhereItWasHeard();
    void stalledOutputMidSongHoldsTheSong();
    void stalledOutputEndsTheSongAfterTheGrace();
    void releasedOutputPicksUpWhereItWas();
    void volumeGoesToTheOutputAndTheSamplesStayTheSongs();
    void engineLogShowsWarningsByDefault();
};

void TestPlaybackWorker::playsToTheEndAndEndsOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("44.1 kHz stereo") << "short_a_440.mp3" << 44100 << 2;
    QTest::newRow("32 kHz mono") << "tone440_mono_32000_cbr128.mp3" << 32000 << 1;
}

// The output gets the song's format and every one of its samples; the end comes when the last of them is
// heard, once, and the position stands at the song's length.
void TestPlaybackWorker::playsToTheEndAndEndsOnce()
{
    QFETCH(QString, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    Rig rig;
    QVERIFY(rig.load(file));
    rig.worker.play(7, 0);
    QCOMPARE(rig.server.asked(), 1);
    QCOMPARE(rig.server.last().format.sampleRate(), rate);
    QCOMPARE(rig.server.last().format.channelCount(), channels);

    rig.run(500ms);
    VERIFY_HEARD(rig, 500);
    VERIFY_TOOK(500 + rig.runToEnd(), rig.lengthMs());
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(rig.ended.first().first().value<quint64>(), quint64(7));
    QCOMPARE(rig.play.heardFrame(), rig.length);

    const std::vector<qint16> song = decodeAll(file);
    const FakeRecord &record = rig.server.last();
    QVERIFY(record.written.size() >= song.size());
    QVERIFY(runBeginsAt(record, song, 0, channels));
    // After the song only silence was handed over, to play its last samples out.
    for (size_t i = song.size(); i < record.written.size(); ++i)
        QCOMPARE(record.written[i], qint16(0));

    // Nothing more: the worker sleeps, and neither time nor further passes bring a second end.
    QCOMPARE(rig.worker.service(), -1);
    rig.run(5s);
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(rig.play.heardFrame(), rig.length);

    // Playing again after the end is a new run with an end of its own.
    rig.worker.play(8, 0);
    VERIFY_HEARD(rig, 0);
    rig.runToEnd();
    QCOMPARE(rig.ended.count(), 2);
    QCOMPARE(rig.ended.last().first().value<quint64>(), quint64(8));
}

// The output's whole room is filled in one write, the song's samples and the silence after its end alike: every
// write wakes the sound server's connection, and a quarter of a second holds several decoding steps.
void TestPlaybackWorker::eachTopUpIsOneWrite()
{
    Rig rig;
    QVERIFY(rig.load("short_a_440.mp3"));
    rig.worker.play(1, 0);
    const FakeRecord &record = rig.server.last();
    QCOMPARE(record.writes, 1);
    QCOMPARE(qint64(record.written.size()) / 2, qint64(rig.rate / 4));
    int passes = 0;
    while (rig.ended.isEmpty() && passes < 1000) {
        const int writesBefore = record.writes;
        const int wait = rig.worker.service();
        ++passes;
        QVERIFY2(record.writes - writesBefore <= 1, qPrintable(QStringLiteral("pass %1").arg(passes)));
        if (wait < 0)
            break;
        rig.clock.advance(std::chrono::milliseconds(wait));
    }
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(rig.play.heardFrame(), rig.length);
}

void TestPlaybackWorker::pauseHoldsAndResumeGoesOnWithTheSameOutput()
{
    Rig rig;
    QVERIFY(rig.load("short_a_440.mp3"));
    rig.worker.pause();
    rig.worker.resume();
    QCOMPARE(rig.server.asked(), 0);

    rig.worker.play(1, 0);
    rig.run(300ms);
    rig.worker.pause();
    QCOMPARE(rig.server.last().suspends, 1);
    VERIFY_HEARD(rig, 300);
    const size_t handed = rig.server.last().written.size();
    // Paused: the worker sleeps, nothing is handed over and the position holds.
    QCOMPARE(rig.worker.service(), -1);
    rig.clock.advance(5s);
    QCOMPARE(rig.worker.service(), -1);
    VERIFY_HEARD(rig, 300);
    QCOMPARE(rig.server.last().written.size(), handed);
    // A second pause changes nothing.
    rig.worker.pause();
    QCOMPARE(rig.server.last().suspends, 1);

    rig.worker.resume();
    QCOMPARE(rig.server.asked(), 1);
    QCOMPARE(rig.server.last().resumes, 1);
    QCOMPARE(rig.server.last().starts, 1);
    rig.run(200ms);
    VERIFY_HEARD(rig, 500);
    VERIFY_TOOK(rig.runToEnd(), rig.lengthMs() - 500);
    QCOMPARE(rig.ended.count(), 1);
}

void TestPlaybackWorker::stopEndsTheRunWithoutAnEnd_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("atMs");
    QTest::newRow("playing") << false << 400;
    QTest::newRow("paused") << true << 400;
    // The song's last samples are handed over and only wait to be heard.
    QTest::newRow("playing, the end on its way") << false << 990;
}

void TestPlaybackWorker::stopEndsTheRunWithoutAnEnd()
{
    QFETCH(bool, paused);
    QFETCH(int, atMs);
    Rig rig;
    QVERIFY(rig.load("short_a_440.mp3"));
    rig.worker.play(1, 0);
    rig.run(std::chrono::milliseconds(atMs));
    QCOMPARE(rig.ended.count(), 0);
    if (paused)
        rig.worker.pause();
    rig.worker.stop();
    QCOMPARE(rig.server.last().stops, 1);
    QCOMPARE(rig.play.heardFrame(), qint64(0));
    QCOMPARE(rig.meter.levelAt(rig.frameAt(atMs)), 0);
    QCOMPARE(rig.worker.service(), -1);
    rig.run(5s);
    QCOMPARE(rig.ended.count(), 0);
    QCOMPARE(rig.play.heardFrame(), qint64(0));
    // Pause and resume do nothing when stopped; stop twice is harmless.
    rig.worker.resume();
    rig.worker.pause();
    rig.worker.stop();
    QCOMPARE(rig.worker.service(), -1);

    rig.worker.play(2, 0);
    VERIFY_TOOK(rig.runToEnd(), rig.lengthMs());
    QCOMPARE(rig.ended.count(), 1);
}

void TestPlaybackWorker::seekInEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("targetMs");
    QTest::newRow("stopped, forward") << "stopped" << 12500;
    QTest::newRow("paused, forward") << "paused" << 16000;
    QTest::newRow("paused, back") << "paused" << 100;
    QTest::newRow("playing, forward") << "playing" << 14000;
    QTest::newRow("playing, back") << "playing" << 250;
}

// The position lands on the target at once; a playing song goes on from there with the song's own samples, a
// paused one stays paused and starts there when resumed, a stopped one stays stopped.
void TestPlaybackWorker::seekInEveryState()
{
    QFETCH(QString, state);
    QFETCH(int, targetMs);
    const QString file = QStringLiteral("sweep_stereo_44100_vbr.mp3");
    const std::vector<qint16> song = decodeAll(file);
    Rig rig;
    QVERIFY(rig.load(file));
    if (state != QLatin1String("stopped")) {
        rig.worker.play(1, 0);
        rig.run(1s);
    }
    if (state == QLatin1String("paused"))
        rig.worker.pause();
    const int startsBefore = state == QLatin1String("stopped") ? 0 : rig.server.last().starts;

    rig.worker.seek(2, rig.frameAt(targetMs));
    VERIFY_HEARD(rig, targetMs);
    if (state == QLatin1String("stopped")) {
        QCOMPARE(rig.server.asked(), 0);
        QCOMPARE(rig.worker.service(), -1);
        rig.clock.advance(2s);
        VERIFY_HEARD(rig, targetMs);
        return;
    }
    if (state == QLatin1String("paused")) {
        QCOMPARE(rig.server.last().starts, startsBefore);
        QCOMPARE(rig.worker.service(), -1);
        rig.clock.advance(2s);
        VERIFY_HEARD(rig, targetMs);
        rig.worker.resume();
    }
    QCOMPARE(rig.server.last().starts, startsBefore + 1);
    QVERIFY(runBeginsAt(rig.server.last(), song, rig.frameAt(targetMs), 2));
    rig.run(400ms);
    VERIFY_HEARD(rig, targetMs + 400);
    QCOMPARE(rig.ended.count(), 0);
    // The end reports the session of the seek.
    rig.runToEnd();
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(rig.ended.first().first().value<quint64>(), quint64(2));
}

void TestPlaybackWorker::seekToTheEndEndsOnce_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<qint64>("beyondMs");
    QTest::newRow("playing, to the end") << false << qint64(0);
    QTest::newRow("playing, past the end") << false << qint64(60000);
    QTest::newRow("paused, to the end") << true << qint64(0);
}

// A seek to the end (or past it, clamped) ends the song at once, once, with the position at its length.
void TestPlaybackWorker::seekToTheEndEndsOnce()
{
    QFETCH(bool, paused);
    QFETCH(qint64, beyondMs);
    Rig rig;
    QVERIFY(rig.load("short_a_440.mp3"));
    rig.worker.play(1, 0);
    rig.run(300ms);
    if (paused)
        rig.worker.pause();
    rig.worker.seek(2, rig.length + rig.frameAt(beyondMs));
    QCOMPARE(rig.play.heardFrame(), rig.length);
    if (paused) {
        QCOMPARE(rig.worker.service(), -1);
        QCOMPARE(rig.ended.count(), 0);
        rig.worker.resume();
    }
    QVERIFY2(rig.runToEnd() <= 10, "the end of a song sought to its end comes at once");
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(rig.ended.first().first().value<quint64>(), quint64(2));
    QCOMPARE(rig.play.heardFrame(), rig.length);
    rig.run(3s);
    QCOMPARE(rig.ended.count(), 1);
}

// A new song (or none) ends what played, starts stopped at its beginning and brings no end of the old one.
void TestPlaybackWorker::loadingASongStopsAndForgetsTheOldOne()
{
    Rig rig;
    QVERIFY(rig.load("tone440_stereo_44100_cbr128.mp3"));
    rig.worker.play(1, 0);
    rig.run(2900ms);
    QVERIFY(rig.load("tone440_mono_32000_cbr128.mp3"));
    QCOMPARE(rig.server.last().stops, 1);
    QCOMPARE(rig.play.heardFrame(), qint64(0));
    QCOMPARE(rig.worker.service(), -1);
    rig.run(3s);
    QCOMPARE(rig.ended.count(), 0);

    // The new format gets an output of its own; a song of the same format keeps it.
    rig.worker.play(2, 0);
    QCOMPARE(rig.server.asked(), 2);
    QCOMPARE(rig.server.last().format.sampleRate(), 32000);
    QCOMPARE(rig.server.last().format.channelCount(), 1);

    rig.worker.load(nullptr);
    rig.worker.play(3, 0);
    rig.worker.seek(3, 1000);
    QCOMPARE(rig.worker.service(), -1);
    QCOMPARE(rig.server.asked(), 2);
    QCOMPARE(rig.ended.count(), 0);
}

void TestPlaybackWorker::refusedOrMissingOutputHoldsAndTriesAgain_data()
{
    QTest::addColumn<bool>("absent");
    QTest::newRow("the server refuses the stream") << false;
    QTest::newRow("no sound server") << true;
}

// Without a sound output nothing moves: the song waits at its beginning, says so once, and the server is asked
// again after pauses that double up to four seconds. A pause holds it, a resume or a new song asks at once, and a
// server that answers at last plays the song from where it waited, to its end.
void TestPlaybackWorker::refusedOrMissingOutputHoldsAndTriesAgain()
{
    QFETCH(bool, absent);
    const QString file = QStringLiteral("short_a_440.mp3");
    const std::vector<qint16> song = decodeAll(file);
    Rig rig;
    QSignalSpy lost(&rig.worker, &PlaybackWorker::soundLost);
    QSignalSpy back(&rig.worker, &PlaybackWorker::soundBack);
    rig.server.absent = absent;
    rig.server.refuses = !absent;
    QVERIFY(rig.load(file));
    rig.worker.play(1, 0);
    QCOMPARE(rig.server.asked(), 1);
    QCOMPARE(lost.count(), 1);
    // Tries at 250, 750, 1750, 3750 and 7750 ms.
    rig.run(8s);
    QCOMPARE(rig.server.asked(), 6);
    QCOMPARE(rig.worker.service(), 3750);
    QCOMPARE(rig.play.heardFrame(), qint64(0));
    QCOMPARE(rig.meter.levelAt(0), 0);
    QCOMPARE(rig.ended.count(), 0);
    QCOMPARE(lost.count(), 1);

    rig.worker.pause();
    QCOMPARE(rig.worker.service(), -1);
    rig.worker.resume();
    QCOMPARE(rig.server.asked(), 7);
    rig.worker.seek(2, rig.frameAt(300));
    QCOMPARE(rig.server.asked(), 8);
    VERIFY_HEARD(rig, 300);
    QCOMPARE(lost.count(), 1);

    rig.server.absent = rig.server.refuses = false;
    rig.run(5s);
    QCOMPARE(back.count(), 1);
    QCOMPARE(rig.server.asked(), 9);
    QVERIFY(runBeginsAt(rig.server.last(), song, rig.frameAt(300), 2));
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(lost.count(), 1);
}

// The server goes away in the middle of a song: the song waits where it was last heard, the position standing
// there, and goes on from that very sample once the server is back; it still ends once.
void TestPlaybackWorker::lostServerHoldsAndGoesOnFromWhereItWasHeard()
{
    const QString file = QStringLiteral("sweep_stereo_44100_vbr.mp3");
    const std::vector<qint16> song = decodeAll(file);
    Rig rig;
    QSignalSpy lost(&rig.worker, &PlaybackWorker::soundLost);
    QSignalSpy back(&rig.worker, &PlaybackWorker::soundBack);
    QVERIFY(rig.load(file));
    rig.worker.play(1, 0);
    rig.run(400ms);
    rig.server.lost = rig.server.absent = true;
    rig.worker.service();
    QCOMPARE(rig.server.last().stops, 1);
    QCOMPARE(lost.count(), 1);
    VERIFY_HEARD(rig, 400);
    const qint64 held = rig.play.heardFrame();
    rig.run(5s);
    QCOMPARE(rig.play.heardFrame(), held);
    QCOMPARE(rig.ended.count(), 0);
    QCOMPARE(back.count(), 0);

    rig.server.lost = rig.server.absent = false;
    rig.run(4s);
    QCOMPARE(back.count(), 1);
    // The run is the song's own from the held frame on (past the few samples a decoder's seek may settle in).
    const std::vector<qint16> &written = rig.server.last().written;
    QVERIFY(written.size() > 8192);
    for (size_t i = 4096; i < 8192; ++i)
        QVERIFY(qAbs(written[i] - song[size_t(held) * 2 + i]) <= 1);
    const qint64 from = rig.heardMs();
    VERIFY_TOOK(rig.runToEnd(), rig.lengthMs() - from);
    QCOMPARE(rig.ended.count(), 1);
    QCOMPARE(lost.count(), 1);
}

// An output that takes nothing for two seconds in the middle of a song counts as a lost server: the song waits
// where it stopped, and goes on from there on the next output that plays.
void TestPlaybackWorker::stalledOutputMidSongHoldsTheSong()
{
    Rig rig;
    QSignalSpy lost(&rig.worker, &PlaybackWorker::soundLost);
    QSignalSpy back(&rig.worker, &PlaybackWorker::soundBack);
    QVERIFY(rig.load("sweep_stereo_44100_vbr.mp3"));
    rig.worker.play(1, 0);
    rig.run(1s);
    rig.server.stalled = true;
    rig.run(1900ms);
    QCOMPARE(lost.count(), 0);
    rig.run(200ms);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(rig.server.last().stops, 1);
    VERIFY_HEARD(rig, 1000);
    rig.server.stalled = false;
    rig.run(1s);
    QCOMPARE(back.count(), 1);
    QVERIFY2(rig.heardMs() > 1500, qPrintable(QString::number(rig.heardMs())));
    QCOMPARE(rig.ended.count(), 0);
}

// An output that stops playing with the song's last samples still held does not keep the song from ending: the
// end comes after what it held plus the grace of a second and a half, and the position goes to the end.
void TestPlaybackWorker::stalledOutputEndsTheSongAfterTheGrace()
{
    Rig rig;
    QVERIFY(rig.load("short_a_440.mp3"));
    rig.worker.play(1, 0);
    rig.run(900ms);
    rig.server.stalled = true;
    const qint64 stalledAt = rig.clock.ms();
    rig.run(1s);
    QCOMPARE(rig.ended.count(), 0);
    VERIFY_HEARD(rig, 900);
    rig.runToEnd();
    QCOMPARE(rig.ended.count(), 1);
    // The song ran out of samples at the stall; 100 ms were still held then.
    const qint64 took = rig.clock.ms() - stalledAt;
    QVERIFY2(took >= 1600 && took <= 1600 + 150, qPrintable(QString::number(took)));
    QCOMPARE(rig.play.heardFrame(), rig.length);
}

// The engine thread is replaced (a priority the system would not raise again): the output goes with the old
// thread and the song picks up where it was heard, playing or paused.
void TestPlaybackWorker::releasedOutputPicksUpWhereItWas()
{
    const QString file = QStringLiteral("sweep_stereo_44100_vbr.mp3");
    const std::vector<qint16> song = decodeAll(file);
    Rig rig;
    QVERIFY(rig.load(file));
    rig.worker.play(1, 0);
    rig.run(2s);
    rig.worker.releaseOutput();
    QCOMPARE(rig.server.last().stops, 1);
    QCOMPARE(rig.worker.service(), -1);
    rig.worker.restoreOutput();
    QCOMPARE(rig.server.asked(), 2);
    VERIFY_HEARD(rig, 2000);
    QVERIFY(runBeginsAt(rig.server.last(), song, rig.play.heardFrame(), 2));
    rig.run(500ms);
    VERIFY_HEARD(rig, 2500);

    rig.worker.pause();
    const qint64 held = rig.play.heardFrame();
    rig.worker.releaseOutput();
    rig.worker.restoreOutput();
    QCOMPARE(rig.server.asked(), 2);
    QCOMPARE(rig.worker.service(), -1);
    rig.worker.resume();
    QCOMPARE(rig.server.asked(), 3);
    QVERIFY(runBeginsAt(rig.server.last(), song, held, 2));
}

// The output applies the volume after its buffer, so the worker hands it the song's own samples and passes each
// volume change on at once, also to an output made later (a song of another format).
void TestPlaybackWorker::volumeGoesToTheOutputAndTheSamplesStayTheSongs()
{
    const QString file = QStringLiteral("tone440_stereo_44100_cbr128.mp3");
    const std::vector<qint16> song = decodeAll(file);
    Rig rig;
    rig.volume.left = 40;
    QVERIFY(rig.load(file));
    rig.worker.play(1, 0);
    using Gains = std::pair<double, double>;
    QCOMPARE(rig.server.last().volumes, std::vector<Gains>({{0.4, 1.0}}));
    rig.run(300ms);
    rig.volume.left = 100;
    rig.volume.right = 0;
    rig.worker.volumeChanged();
    QCOMPARE(rig.server.last().volumes.back(), Gains(1.0, 0.0));
    rig.run(500ms);
    const FakeRecord &record = rig.server.last();
    QVERIFY(record.written.size() > size_t(rig.frameAt(700)) * 2);
    for (size_t i = 0; i < record.written.size() && i < song.size(); ++i)
        QCOMPARE(record.written[i], song[i]);

    rig.worker.pause();
    rig.volume.right = 70;
    rig.worker.volumeChanged();
    QCOMPARE(rig.server.last().volumes.back(), Gains(1.0, 0.7));
    QVERIFY(rig.load("tone440_mono_32000_cbr128.mp3"));
    rig.worker.play(2, 0);
    QCOMPARE(rig.server.asked(), 2);
    QCOMPARE(rig.server.last().volumes, std::vector<Gains>({{1.0, 0.7}}));
}

// The engine's warnings reach standard error by default (a song waiting for a sound server among them), its other
// lines only when switched on through QT_LOGGING_RULES, which can also silence the warnings. Each case runs this test
// program again with only the refusal test.
void TestPlaybackWorker::engineLogShowsWarningsByDefault()
{
    const auto runRefusal = [](const QString &rules) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("refusedOrMissingOutputHoldsAndTriesAgain:the server refuses the stream")});
        child.waitForFinished(60000);
        return QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    };
    const QString passed = QStringLiteral("PASS   : TestPlaybackWorker::refusedOrMissingOutputHoldsAndTriesAgain");
    const QString lost = QStringLiteral("no sound server can be reached; the song waits at 0 ms");
    const QString back = QStringLiteral("the sound output plays again from frame");

    const QString byDefault = runRefusal(QString());
    QVERIFY2(byDefault.contains(passed), qPrintable(byDefault));
    QCOMPARE(byDefault.count(lost), 1);
    QVERIFY2(!byDefault.contains(back), qPrintable(byDefault));

    const QString silenced = runRefusal(QStringLiteral("velloro.engine.warning=false"));
    QVERIFY2(silenced.contains(passed), qPrintable(silenced));
    QVERIFY2(!silenced.contains(lost), qPrintable(silenced));

    const QString told = runRefusal(QStringLiteral("velloro.engine*=true"));
    QVERIFY2(told.contains(QStringLiteral("QWARN") + QStringLiteral("  : TestPlaybackWorker")), qPrintable(told));
    QCOMPARE(told.count(QStringLiteral("no sound server can be reached")), 1);
    QVERIFY2(told.contains(lost), qPrintable(told));
    QVERIFY2(told.contains(back), qPrintable(told));
}

QTEST_GUILESS_MAIN(TestPlaybackWorker)
#include "tst_playbackworker.moc"
