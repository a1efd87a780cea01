// The playback engine against a real sound server: what it plays is recorded from the default sink's monitor
// and measured. The server is a private one of this test's own, so that no other test's sound mixes in.

#include "components/MSound.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/PrivateSoundServer.h"
#include "support/PulseRecorder.h"
#include "support/ToneAnalysis.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{

constexpr int Rate = PulseRecorder::Rate;
// Anything above this in the recording is sound; an MP3's coding noise in digital silence stays far below.
constexpr float SoundThreshold = 0.02f;
// A dropout: at least a millisecond inside the sound at no more than this, far below any tone the tests play.
constexpr float DropoutQuiet = 0.005f;
constexpr qint64 DropoutFrames = Rate / 1000;
// PipeWire's graph, on a busy machine, now and then misses steps of its cycle, and the sink renders silence for
// them in place of what the streams held (a stream of the server's own client tools drops out the same way,
// whatever latency it asks for). Each step is at most 512 frames at the 48 kHz the graph runs at, and a miss has
// been seen to last three. Such a dropout is the graph's own only while the server never found the program's
// stream empty, which it tells the program and the program logs; PulseAudio's null sink has none.
constexpr qint64 MaxGraphDropoutMs = 64;
const QString RanDry = QStringLiteral("ran out of samples");

using Dropouts = std::vector<std::pair<qint64, qint64>>;

// The first span of the given length from frame from on that no dropout touches.
qint64 clearSpan(const Dropouts &dropouts, qint64 from, qint64 length)
{
    for (const auto &[first, last] : dropouts) {
        if (first < from + length && last > from)
            from = last;
    }
    return from;
}

qint32 seekUnits(qint64 ms)
{
    return qint32((ms * 10 + 4) / 9);
}

// Milliseconds into the sweep fixture (f = 200 + 200 t Hz) at which a span heard from its first sample on, of
// the given length, has its measured mean frequency.
double sweepMsAtStart(double hz, double spanMs)
{
    return (hz - 200.0) / 200.0 * 1000.0 - spanMs / 2;
}

} // namespace

class TestMSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playsThroughTheSinkAtTheSongsRate_data();
    void playsThroughTheSinkAtTheSongsRate();
    void pauseHoldsThePositionAndResumeGoesOnFromIt();
    void seekLandsOnTheTarget_data();
    void seekLandsOnTheTarget();
    void playEndedComesOnceAtTheEndAndNeverAfterStop();
    void levelFollowsWhatIsHeard();
    void volumeScalesTheSoundPerChannel();
    void volumeChangeIsHeardAtOnceWithoutAJump();
    void damagedFilePlaysToItsEnd();
    void zerosAfterTheAudioEndTheSongAtOnce_data();
    void zerosAfterTheAudioEndTheSongAtOnce();

private:
    // Waits for the first sound recorded from frame on and returns its frame, or -1.
    qint64 waitForOnset(qint64 from, int timeoutMs);
    // The dropouts in [first, last) of a recording, and what is wrong with them on this server: empty when none
    // is longer than the server's graph can make (on PulseAudio: when there is none at all).
    Dropouts dropoutsIn(const std::vector<float> &samples, qint64 first = 0, qint64 last = -1) const;
    QString dropoutFault(const Dropouts &dropouts) const;

    PrivateSoundServer server_;
    PulseRecorder recorder_;
    // The engine's warnings during each test.
    std::unique_ptr<LogCapture> log_;
};

void TestMSound::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixtures::path("short_a_440.mp3")), "the audio fixtures are missing");
    QVERIFY2(server_.start(), qPrintable(server_.errorString()));
    // One recording for the whole run: every test marks the frames it looks at.
    QVERIFY2(recorder_.start(), qPrintable(recorder_.errorString()));
}

void TestMSound::cleanupTestCase()
{
    recorder_.stop();
    server_.stop();
}

void TestMSound::init()
{
    log_ = std::make_unique<LogCapture>("velloro.engine");
}

// However busy the machine, the engine keeps the server's buffer filled: the server never runs dry mid-song.
void TestMSound::cleanup()
{
    const QStringList dry = log_->warnings(RanDry);
    log_.reset();
    QVERIFY2(dry.isEmpty(), qPrintable(dry.join(u'\n')));
}

qint64 TestMSound::waitForOnset(qint64 from, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const std::vector<float> left = recorder_.channel(0, from);
        const qint64 at = tone::onset(left, SoundThreshold);
        if (at >= 0)
            return from + at;
        QTest::qWait(20);
    }
    return -1;
}

std::vector<std::pair<qint64, qint64>> TestMSound::dropoutsIn(const std::vector<float> &samples, qint64 first,
                                                              qint64 last) const
{
    return tone::dropouts(samples, DropoutFrames, DropoutQuiet, first, last);
}

QString TestMSound::dropoutFault(const Dropouts &dropouts) const
{
    const bool graphs = server_.pipeWire() && log_->warnings(RanDry).isEmpty();
    const qint64 longest = graphs ? Rate * MaxGraphDropoutMs / 1000 : 0;
    for (const auto &[from, to] : dropouts) {
        if (to - from > longest)
            return QStringLiteral("%1 ms of silence inside the sound at recorded frame %2 (of %3 dropouts)")
                .arg((to - from) * 1000.0 / Rate)
                .arg(from)
                .arg(dropouts.size());
    }
    return {};
}

void TestMSound::playsThroughTheSinkAtTheSongsRate_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("toneHz");
    QTest::addColumn<bool>("vbr");
    QTest::newRow("32 kHz mono") << "tone440_mono_32000_cbr128.mp3" << 32000 << 440.0 << false;
    QTest::newRow("44.1 kHz stereo") << "tone440_stereo_44100_cbr128.mp3" << 44100 << 440.0 << false;
    QTest::newRow("48 kHz stereo") << "tone1000_stereo_48000_cbr128.mp3" << 48000 << 1000.0 << false;
    QTest::newRow("44.1 kHz VBR") << "tone440_stereo_44100_vbr.mp3" << 44100 << 440.0 << true;
}

// Sound comes out at the right pitch and level, lasts as long as the song, the position keeps pace with the wall
// clock, and exactly one PlayEnded marks the end.
void TestMSound::playsThroughTheSinkAtTheSongsRate()
{
    QFETCH(QString, file);
    QFETCH(int, rate);
    QFETCH(double, toneHz);
    QFETCH(bool, vbr);

    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY2(sound.OpenFile(fixtures::path(file)), qPrintable(sound.errorString()));
    QCOMPARE(sound.Frequency(), rate);
    QVERIFY2(qAbs(sound.SongLength() - 3000) <= 5, qPrintable(QString::number(sound.SongLength())));
    QCOMPARE(sound.TotalTime(), QTime(0, 0, 3));
    if (vbr) {
        // The average over the file, not one frame's rate.
        const double average = QFileInfo(fixtures::path(file)).size() * 8.0 / sound.SongLength();
        QVERIFY2(qAbs(sound.BitRate() - average) <= average * 0.05, qPrintable(QString::number(sound.BitRate())));
    } else {
        QCOMPARE(sound.BitRate(), 128);
    }

    const qint64 mark = recorder_.frames();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sound.Play());

    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 100, 3000);
    const qint32 startPosition = sound.SongPosition();
    QElapsedTimer pace;
    pace.start();
    QTest::qWait(1000);
    const double speed = double(sound.SongPosition() - startPosition) / double(pace.elapsed());
    QVERIFY2(qAbs(speed - 1.0) < 0.1, qPrintable(QString::number(speed)));
    QVERIFY(sound.ElapsedTime() >= QTime(0, 0, 1));

    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 6000);
    const qint64 endedAt = recorder_.frames() - mark;
    QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sound.SongPosition(), sound.SongLength());
    QTest::qWait(500);
    QCOMPARE(ended.count(), 1);

    const std::vector<float> left = recorder_.channel(0, mark);
    const qint64 start = tone::onset(left, SoundThreshold);
    QVERIFY(start >= 0);
    const Dropouts dropouts = dropoutsIn(left, start);
    const QString dropped = dropoutFault(dropouts);
    QVERIFY2(dropped.isEmpty(), qPrintable(dropped));
    // What the graph dropped was the song's time all the same.
    double heard = tone::soundSeconds(left, Rate, SoundThreshold);
    for (const auto &[from, to] : dropouts)
        heard += double(to - from) / Rate;
    QVERIFY2(qAbs(heard - 3.0) <= 0.1, qPrintable(QString::number(heard)));
    const qint64 middle = start + Rate;
    const double hz = tone::medianFrequency(left, Rate, middle, middle + Rate);
    QVERIFY2(qAbs(hz - toneHz) < toneHz * 0.005, qPrintable(QString::number(hz)));
    const qint64 pure = clearSpan(dropouts, middle, Rate / 10);
    QVERIFY(tone::toneShare(left, Rate, toneHz, pure, pure + Rate / 10) > 0.9);
    const double level = tone::peak(left, middle, middle + Rate);
    QVERIFY2(level > 0.4 && level < 0.6, qPrintable(QString::number(level)));
    const std::vector<float> right = recorder_.channel(1, mark);
    QVERIFY(qAbs(tone::peak(right, middle, middle + Rate) - level) < 0.05);

    // PlayEnded follows the last sample heard, not the decoder running out half a buffer earlier.
    qint64 last = qint64(left.size()) - 1;
    while (last > 0 && std::fabs(left[size_t(last)]) < SoundThreshold)
        --last;
    const double endGapMs = (endedAt - last) * 1000.0 / Rate;
    QVERIFY2(endGapMs > -150 && endGapMs < 250, qPrintable(QString::number(endGapMs)));
}

void TestMSound::pauseHoldsThePositionAndResumeGoesOnFromIt()
{
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(fixtures::path("sweep_stereo_44100_vbr.mp3")));
    QVERIFY(sound.Play());
    QVERIFY(sound.Seek(seekUnits(5000)));
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 5400, 3000);

    sound.Pause();
    const qint32 held = sound.SongPosition();
    QCOMPARE(sound.GetLevel(), 0);
    // What the sink rendered before the pause reaches the recording within a moment; after that, silence.
    QTest::qWait(300);
    const qint64 quietFrom = recorder_.frames();
    QTest::qWait(600);
    QCOMPARE(sound.SongPosition(), held);
    const std::vector<float> quiet = recorder_.channel(0, quietFrom);
    QVERIFY(quiet.size() > size_t(Rate / 2));
    QVERIFY2(tone::peak(quiet) < 0.005, qPrintable(QString::number(tone::peak(quiet))));
    QCOMPARE(ended.count(), 0);

    const qint64 resumedFrom = recorder_.frames();
    sound.Pause();
    const qint64 start = waitForOnset(resumedFrom, 3000);
    QVERIFY(start >= 0);
    QVERIFY(recorder_.waitForFrames(start + Rate / 2, 3000));
    const std::vector<float> left = recorder_.channel(0, start);
    const double spanMs = 100;
    const QString dropped = dropoutFault(dropoutsIn(left, 0, qint64(Rate * spanMs / 1000)));
    QVERIFY2(dropped.isEmpty(), qPrintable(dropped));
    const double hz = tone::medianFrequency(left, Rate, 0, qint64(Rate * spanMs / 1000));
    const double heardMs = sweepMsAtStart(hz, spanMs);
    QVERIFY2(qAbs(heardMs - held) < 50, qPrintable(QStringLiteral("held %1 ms, heard %2 ms").arg(held).arg(heardMs)));
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > held + 200, 2000);
    QVERIFY(sound.GetLevel() > 30);
}

void TestMSound::seekLandsOnTheTarget_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("targetMs");
    QTest::newRow("Xing header, early") << "sweep_stereo_44100_vbr.mp3" << 4000;
    QTest::newRow("Xing header, late") << "sweep_stereo_44100_vbr.mp3" << 16500;
    QTest::newRow("no header, early") << "sweep_stereo_44100_vbr_noheader.mp3" << 7250;
    QTest::newRow("no header, late") << "sweep_stereo_44100_vbr_noheader.mp3" << 17800;
}

// Seeking a VBR file lands on the very millisecond asked for: the position says so at once, and the sweep's
// pitch at the first sound after the seek says so too. The seek is made while paused, so the sound starts from
// silence and its first sample can be found.
void TestMSound::seekLandsOnTheTarget()
{
    QFETCH(QString, file);
    QFETCH(int, targetMs);

    MSound sound;
    QVERIFY(sound.OpenFile(fixtures::path(file)));
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 100, 3000);
    sound.Pause();
    QVERIFY(sound.Seek(seekUnits(targetMs)));
    QVERIFY2(qAbs(sound.SongPosition() - targetMs) <= 1, qPrintable(QString::number(sound.SongPosition())));
    QCOMPARE(sound.ElapsedTime(), QTime(0, 0).addMSecs(sound.SongPosition()));

    QTest::qWait(300);
    const qint64 resumedFrom = recorder_.frames();
    sound.Pause();
    const qint64 start = waitForOnset(resumedFrom, 3000);
    QVERIFY(start >= 0);
    QVERIFY(recorder_.waitForFrames(start + Rate / 2, 3000));
    const std::vector<float> left = recorder_.channel(0, start);
    const double spanMs = 100;
    const QString dropped = dropoutFault(dropoutsIn(left, 0, qint64(Rate * spanMs / 1000)));
    QVERIFY2(dropped.isEmpty(), qPrintable(dropped));
    const double hz = tone::medianFrequency(left, Rate, 0, qint64(Rate * spanMs / 1000));
    const double heardMs = sweepMsAtStart(hz, spanMs);
    QVERIFY2(qAbs(heardMs - targetMs) < 50, qPrintable(QStringLiteral("heard %1 ms").arg(heardMs)));
    QVERIFY(sound.SongPosition() > targetMs);
}

void TestMSound::playEndedComesOnceAtTheEndAndNeverAfterStop()
{
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
    QVERIFY(sound.Play());
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 4000);
    QTest::qWait(500);
    QCOMPARE(ended.count(), 1);
    // Stop after an end, and Stop twice, do nothing.
    sound.Stop();
    sound.Stop();

    // Stopped just before the end: the end must not be reported, even if it was on its way. On a busy machine
    // the song may already have ended when the test looks; only what comes after the Stop counts.
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() >= 960 || ended.count() > 1, 4000);
    const qsizetype beforeStop = ended.count();
    sound.Stop();
    QCOMPARE(sound.SongPosition(), 0);
    QTest::qWait(1200);
    QCOMPARE(ended.count(), beforeStop);

    // Stopped while paused.
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 200, 3000);
    sound.Pause();
    sound.Stop();
    sound.Pause();
    QTest::qWait(1500);
    QCOMPARE(ended.count(), beforeStop);

    // Play again after a Stop: a new natural end is reported once more.
    QVERIFY(sound.Play());
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), beforeStop + 1, 4000);
}

void TestMSound::levelFollowsWhatIsHeard()
{
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(fixtures::path("loud_then_silent_44100.mp3")));
    QVERIFY(sound.Play());
    std::vector<std::pair<qint32, qint32>> readings;
    QElapsedTimer clock;
    clock.start();
    while (ended.isEmpty() && clock.elapsed() < 8000) {
        readings.emplace_back(sound.SongPosition(), sound.GetLevel());
        QTest::qWait(15);
    }
    QCOMPARE(ended.count(), 1);
    int loud = 0;
    int silent = 0;
    for (const auto &[position, level] : readings) {
        if (position >= 300 && position <= 1800) {
            QVERIFY2(level > 70, qPrintable(QStringLiteral("level %1 at %2 ms").arg(level).arg(position)));
            ++loud;
        } else if (position >= 2200 && position <= 3800) {
            QVERIFY2(level < 5, qPrintable(QStringLiteral("level %1 at %2 ms").arg(level).arg(position)));
            ++silent;
        }
    }
    QVERIFY2(loud > 30 && silent > 30, qPrintable(QStringLiteral("%1 loud, %2 silent readings").arg(loud).arg(silent)));
    QCOMPARE(sound.GetLevel(), 0);
}

void TestMSound::volumeScalesTheSoundPerChannel()
{
    MSound sound;
    QVERIFY(sound.OpenFile(fixtures::path("tone440_stereo_44100_cbr128_60s.mp3")));
    sound.SetVolume(100, 100);
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 100, 3000);

    // The volume is applied after the output's buffer, so a reading waits only for its short ramp: each is of
    // 200 ms of sound from 200 ms of recording after the change on, long past the ramp however far the recording
    // runs behind the sound.
    const auto recordLevels = [this](const std::function<void()> &change = {}) {
        constexpr qint64 span = Rate / 5;
        if (!recorder_.waitForFreshFrames(3000))
            return std::pair(-1.0, -1.0);
        const qint64 mark = recorder_.frames() + span;
        if (change)
            change();
        if (!recorder_.waitForFrames(mark + span, 3000))
            return std::pair(-1.0, -1.0);
        return std::pair(double(tone::peak(recorder_.channel(0, mark, mark + span))),
                         double(tone::peak(recorder_.channel(1, mark, mark + span))));
    };
    const auto [fullLeft, fullRight] = recordLevels();
    QVERIFY2(fullLeft > 0.4 && fullRight > 0.4, qPrintable(QString::number(fullLeft)));
    QVERIFY(sound.GetLevel() > 40);

    const auto [halfLeft, halfRight] = recordLevels([&] { sound.SetVolume(50, 50); });
    QCOMPARE(sound.VolumeLeft(), 50);
    QCOMPARE(sound.VolumeRight(), 50);
    QVERIFY2(qAbs(halfLeft / fullLeft - 0.5) < 0.05, qPrintable(QString::number(halfLeft / fullLeft)));
    QVERIFY2(qAbs(halfRight / fullRight - 0.5) < 0.05, qPrintable(QString::number(halfRight / fullRight)));
    const int level = sound.GetLevel();
    QVERIFY2(qAbs(level - 100 * fullLeft / 2) < 5, qPrintable(QString::number(level)));

    const auto [left, right] = recordLevels([&] { sound.SetVolume(100, 0); });
    QVERIFY2(qAbs(left / fullLeft - 1.0) < 0.05, qPrintable(QStringLiteral("%1 of %2").arg(left).arg(fullLeft)));
    QVERIFY2(right < 0.005, qPrintable(QString::number(right)));
}

// Whether sample i, or the step to it from the one before, touches a dropout.
static bool nearDropout(const Dropouts &dropouts, qint64 i)
{
    return std::any_of(dropouts.begin(), dropouts.end(),
                       [i](const auto &dropout) { return i >= dropout.first - 1 && i <= dropout.second; });
}

// Peak of each 5 ms window of a recording; -1 for a window that touches a dropout, which says nothing of the volume.
static std::vector<double> windowPeaks(const std::vector<float> &samples, const Dropouts &dropouts)
{
    constexpr qint64 window = Rate / 200;
    std::vector<double> peaks;
    for (qint64 at = 0; at + window <= qint64(samples.size()); at += window) {
        const bool dropped = std::any_of(dropouts.begin(), dropouts.end(), [at](const auto &dropout) {
            return dropout.first - 1 < at + window && dropout.second + 1 > at;
        });
        peaks.push_back(dropped ? -1 : tone::peak(samples, at, at + window));
    }
    return peaks;
}

// The largest step between neighbouring samples, the edges of dropouts passed over.
static double largestStep(const std::vector<float> &samples, const Dropouts &dropouts)
{
    double step = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (!nearDropout(dropouts, qint64(i)))
            step = qMax(step, double(std::fabs(samples[i] - samples[i - 1])));
    }
    return step;
}

// A volume step is heard within 50 ms of the call, and it slides rather than jumps: no sample moves further from
// the one before than the tone itself does. The recording runs behind the sound by its own latency, so the time
// measured here (from the frames recorded at the call) is, if anything, longer than what is heard.
//
// On PipeWire the recording runs further behind than on PulseAudio: the sink's monitor reaches the recorder a step
// of the graph later, and in the recorder's own fragments. The step lands in the stream where the engine puts it
// there too, its lead past what the server reports taken; PipeWire's recording adds up to one fragment of the
// recorder's latency to the time measured here, and only that is allowed for. Windows that touch one of the
// graph's dropouts say nothing of the volume and are passed over.
void TestMSound::volumeChangeIsHeardAtOnceWithoutAJump()
{
    const qint64 boundMs = 50 + (server_.pipeWire() ? PulseRecorder::LatencyMs : 0);
    MSound sound;
    QVERIFY(sound.OpenFile(fixtures::path("tone440_stereo_44100_cbr128_60s.mp3")));
    sound.SetVolume(100, 100);
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 300, 3000);
    QTest::qWait(200);
    const qint64 fullFrom = recorder_.frames();
    QTest::qWait(200);
    const std::vector<float> fullSound = recorder_.channel(0, fullFrom);
    const double full = tone::peak(fullSound);
    QVERIFY2(full > 0.4, qPrintable(QString::number(full)));
    const Dropouts fullDropouts = dropoutsIn(fullSound);
    const QString fullDropped = dropoutFault(fullDropouts);
    QVERIFY2(fullDropped.isEmpty(), qPrintable(fullDropped));
    // The largest step between neighbouring samples of the tone at full volume.
    const double toneStep = largestStep(fullSound, fullDropouts);

    for (const int volume : {30, 100, 0, 80}) {
        const double before = tone::peak(recorder_.channel(0, recorder_.frames() - Rate / 20));
        const double after = full * volume / 100.0;
        // Marked as fresh recording arrives, so the mark stands close to the sound of the moment of the call.
        QVERIFY(recorder_.waitForFreshFrames(3000));
        const qint64 call = recorder_.frames();
        sound.SetVolume(volume, volume);
        QVERIFY(recorder_.waitForFrames(call + Rate / 2, 3000));
        const std::vector<float> left = recorder_.channel(0, call, call + Rate / 2);
        const Dropouts dropouts = dropoutsIn(left);
        const QString dropped = dropoutFault(dropouts);
        QVERIFY2(dropped.isEmpty(), qPrintable(QStringLiteral("volume %1: %2").arg(volume).arg(dropped)));
        const std::vector<double> peaks = windowPeaks(left, dropouts);
        // The first 5 ms window that lies past the middle of the step.
        const double middle = (before + after) / 2;
        qint64 reached = -1;
        for (size_t i = 0; i < peaks.size() && reached < 0; ++i) {
            if (peaks[i] >= 0 && ((after < before && peaks[i] < middle) || (after > before && peaks[i] > middle)))
                reached = qint64(i) * 5;
        }
        QVERIFY2(reached >= 0 && reached < boundMs,
                 qPrintable(QStringLiteral("volume %1 reached after %2 ms").arg(volume).arg(reached)));
        const auto last = std::find_if(peaks.rbegin(), peaks.rend(), [](double peak) { return peak >= 0; });
        QVERIFY(last != peaks.rend());
        QVERIFY2(qAbs(*last - after) < 0.03, qPrintable(QString::number(*last)));
        // A change made at once would jump by the whole difference at the tone's peak; the ramp moves in steps of
        // a tenth of it at most.
        const double jump = largestStep(left, dropouts) - toneStep;
        QVERIFY2(jump <= qAbs(after - before) / 10 + 0.005,
                 qPrintable(QStringLiteral("volume %1: a jump of %2 in a change of %3, reached after %4 ms")
                                .arg(volume)
                                .arg(jump)
                                .arg(qAbs(after - before))
                                .arg(reached)));
    }
    sound.Stop();
}

// The damage sits at 40 to 50 % of the file; played from just before it, the song goes on past it to its end.
void TestMSound::damagedFilePlaysToItsEnd()
{
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY2(sound.OpenFile(fixtures::path("damaged_middle.mp3")), qPrintable(sound.errorString()));
    QVERIFY(sound.Play());
    QVERIFY(sound.Seek(seekUnits(3000)));
    const qint64 mark = recorder_.frames();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 12000);
    QVERIFY(sound.SongPosition() > 8000);
    const std::vector<float> left = recorder_.channel(0, mark);
    const double heard = tone::soundSeconds(left, Rate, SoundThreshold);
    QVERIFY2(heard > 5.0, qPrintable(QString::number(heard)));
    // The last second heard is the clean tone again.
    qint64 last = qint64(left.size()) - 1;
    while (last > 0 && std::fabs(left[size_t(last)]) < SoundThreshold)
        --last;
    const QString dropped = dropoutFault(dropoutsIn(left, last - Rate, last));
    QVERIFY2(dropped.isEmpty(), qPrintable(dropped));
    const double hz = tone::medianFrequency(left, Rate, last - Rate, last);
    QVERIFY2(qAbs(hz - 440) < 3, qPrintable(QString::number(hz)));
}

void TestMSound::zerosAfterTheAudioEndTheSongAtOnce_data()
{
    QTest::addColumn<qint64>("zeros");
    QTest::newRow("20 MB of zeros") << qint64(20'000'000);
    // Sparse: it takes no room on the disk, and reads as fast as memory.
    QTest::newRow("4 GB of zeros") << (qint64(4) << 30);
}

// A song padded with zeros (a half-downloaded file) ends within a second of its last sound, and ending the
// engine while it plays takes a moment at most.
void TestMSound::zerosAfterTheAudioEndTheSongAtOnce()
{
    QFETCH(qint64, zeros);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("padded.mp3"));
    QVERIFY(QFile::copy(fixtures::path("short_a_440.mp3"), path));
    QFile padded(path);
    QVERIFY(padded.open(QIODevice::ReadWrite));
    if (zeros < (qint64(1) << 30)) {
        QVERIFY(padded.seek(padded.size()));
        const QByteArray block(1 << 20, '\0');
        for (qint64 written = 0; written < zeros; written += block.size())
            QCOMPARE(padded.write(block.constData(), qMin<qint64>(block.size(), zeros - written)),
                     qMin<qint64>(block.size(), zeros - written));
    } else {
        QVERIFY(padded.resize(padded.size() + zeros));
    }
    padded.close();

    {
        MSound sound;
        QSignalSpy ended(&sound, &MSound::PlayEnded);
        QVERIFY2(sound.OpenFile(path), qPrintable(sound.errorString()));
        QCOMPARE(sound.SongLength(), 1000);
        const qint64 mark = recorder_.frames();
        QVERIFY(sound.Play());
        QVERIFY(ended.wait(5000));
        const qint64 endedAt = recorder_.frames() - mark;
        const std::vector<float> left = recorder_.channel(0, mark);
        qint64 last = qint64(left.size()) - 1;
        while (last > 0 && std::fabs(left[size_t(last)]) < SoundThreshold)
            --last;
        QVERIFY(last > 0);
        const double endGapMs = (endedAt - last) * 1000.0 / Rate;
        QVERIFY2(endGapMs < 1000, qPrintable(QString::number(endGapMs)));
        QCOMPARE(sound.SongPosition(), 1000);
    }

    // Ended while the decoder stands in the zeros, the engine goes at once.
    QElapsedTimer ending;
    {
        MSound sound;
        QVERIFY(sound.OpenFile(path));
        QVERIFY(sound.Play());
        QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 700, 3000);
        ending.start();
    }
    QVERIFY2(ending.elapsed() < 500, qPrintable(QString::number(ending.elapsed())));
}

QTEST_GUILESS_MAIN(TestMSound)
#include "tst_msound.moc"
