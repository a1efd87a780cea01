// The inner parts of the playback engine, over plain values and files, without a sound server.

#include "components/EngineThread.h"
#include "components/InfoFrame.h"
#include "components/LevelMeter.h"
#include "components/Mp3Decoder.h"
#include "components/PlayClock.h"
#include "components/ThreadPriority.h"
#include "components/Volume.h"
#include "components/XingHeader.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace
{

// Every frame of the decoder from its position on.
std::vector<qint16> decodeAll(Mp3Decoder &decoder)
{
    std::vector<qint16> samples;
    std::vector<qint16> block(4096 * size_t(decoder.channels()));
    qint64 frames = 0;
    while ((frames = decoder.read(block.data(), 4096)) > 0)
        samples.insert(samples.end(), block.begin(), block.begin() + frames * decoder.channels());
    return samples;
}

int openFileDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

} // namespace

class TestMSoundParts : public QObject
{
    Q_OBJECT

private slots:
    void decoderGivesEveryFrameOfTheLength_data();
    void decoderGivesEveryFrameOfTheLength();
    void decoderSeeksToTheExactFrame_data();
    void decoderSeeksToTheExactFrame();
    void decoderSkipsADamagedStretch();
    void cutFileIsCountedToWhatItDecodes_data();
    void cutFileIsCountedToWhatItDecodes();
    void xingStreamEndIsReadForEveryFrameLayout_data();
    void xingStreamEndIsReadForEveryFrameLayout();
    void decoderClosesItsFileOnEveryPath();

    void levelIsThePeakOfTheBlockHeard();
    void levelOfAReplayedBlockIsTheNewOne();

    void gainRampsAcrossABlock();
    void levelFollowsTheGainOfEachChannel();

    void clockCarriesForwardOnlyWhileTheSoundMoves();

    void niceValuesOfThePriorityLevels();

    void finishedThreadHasWhollyEnded();
};

void TestMSoundParts::decoderGivesEveryFrameOfTheLength_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("frames");
    QTest::newRow("mono 32 kHz") << "tone440_mono_32000_cbr128.mp3" << 1 << qint64(96000);
    QTest::newRow("stereo 48 kHz") << "tone1000_stereo_48000_cbr128.mp3" << 2 << qint64(144000);
    QTest::newRow("VBR with Xing header") << "sweep_stereo_44100_vbr.mp3" << 2 << qint64(882000);
}

// Gapless: the encoder's delay and padding are gone, so the length is the length of the sound that was encoded.
void TestMSoundParts::decoderGivesEveryFrameOfTheLength()
{
    QFETCH(QString, file);
    QFETCH(int, channels);
    QFETCH(qint64, frames);
    QString error;
    const auto decoder = Mp3Decoder::open(fixtures::path(file), error);
    QVERIFY2(decoder, qPrintable(error));
    QCOMPARE(decoder->channels(), channels);
    QCOMPARE(decoder->lengthFrames(), frames);
    // The file holds all its header describes: its length needs no count.
    QVERIFY(decoder->lengthExact());
    QCOMPARE(decoder->headerLengthFrames(), frames);
    const std::vector<qint16> samples = decodeAll(*decoder);
    QCOMPARE(qint64(samples.size()), frames * channels);
    QVERIFY(decoder->atEnd());
    QCOMPARE(decoder->read(const_cast<qint16 *>(samples.data()), 16), qint64(0));
}

void TestMSoundParts::decoderSeeksToTheExactFrame_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Xing header") << "sweep_stereo_44100_vbr.mp3";
    QTest::newRow("no header") << "sweep_stereo_44100_vbr_noheader.mp3";
}

// After a seek the decoder gives the very samples that decoding from the start gives at that frame. A file
// without a header is exact once its scan is applied; the scan reads a descriptor of its own and leaves the
// decoder's reading alone.
void TestMSoundParts::decoderSeeksToTheExactFrame()
{
    QFETCH(QString, file);
    QString error;
    const auto decoder = Mp3Decoder::open(fixtures::path(file), error);
    QVERIFY2(decoder, qPrintable(error));
    if (!decoder->lengthExact()) {
        std::vector<qint16> head(2 * 1000);
        QCOMPARE(decoder->read(head.data(), 1000), qint64(1000));
        const UniqueFd fd = decoder->duplicateFile();
        QVERIFY(fd.valid());
        const std::atomic<bool> cancel{false};
        const std::optional<Mp3Scan> scan = Mp3Decoder::scan(fd.get(), cancel);
        QVERIFY(scan);
        QCOMPARE(scan->lengthFrames, qint64(883584));
        decoder->applyScan(*scan);
        QVERIFY(decoder->lengthExact());
        QCOMPARE(decoder->lengthFrames(), scan->lengthFrames);
        QCOMPARE(decoder->seek(0), qint64(0));
    }
    const std::vector<qint16> whole = decodeAll(*decoder);
    QCOMPARE(qint64(whole.size()) / 2, decoder->lengthFrames());
    for (const qint64 target : {qint64(1), qint64(123457), qint64(441000), qint64(777777), qint64(50000)}) {
        QCOMPARE(decoder->seek(target), target);
        QCOMPARE(decoder->position(), target);
        std::vector<qint16> block(2 * 2048);
        QCOMPARE(decoder->read(block.data(), 2048), qint64(2048));
        for (size_t i = 0; i < block.size(); ++i) {
            QVERIFY2(block[i] == whole[size_t(target) * 2 + i],
                     qPrintable(QStringLiteral("frame %1, sample %2").arg(target).arg(i)));
        }
    }
    QCOMPARE(decoder->seek(decoder->lengthFrames() + 1000), decoder->lengthFrames());
    qint16 sample[2];
    QCOMPARE(decoder->read(sample, 1), qint64(0));
}

void TestMSoundParts::decoderSkipsADamagedStretch()
{
    QString error;
    const auto decoder = Mp3Decoder::open(fixtures::path("damaged_middle.mp3"), error);
    QVERIFY2(decoder, qPrintable(error));
    const std::vector<qint16> samples = decodeAll(*decoder);
    const double seconds = double(samples.size()) / 2 / decoder->rate();
    // A tenth of the file is lost; all the rest is there.
    QVERIFY2(seconds > 8.5 && seconds <= 10.0, qPrintable(QString::number(seconds)));
    // The last second is the clean tone again, at its full level.
    int peak = 0;
    for (size_t i = samples.size() - 2 * 44100; i < samples.size(); ++i)
        peak = qMax(peak, qAbs(int(samples[i])));
    QVERIFY2(peak > 15000 && peak < 17500, qPrintable(QString::number(peak)));
}

void TestMSoundParts::cutFileIsCountedToWhatItDecodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Info header") << "cut_half_cbr.mp3";
    QTest::newRow("Xing header") << "cut_half_vbr.mp3";
}

// A file that ends before the stream its header describes opens with the header's length, not taken as exact; its
// count is the very number of frames that decoding it gives, so the length shown is the length that plays.
void TestMSoundParts::cutFileIsCountedToWhatItDecodes()
{
    QFETCH(QString, file);
    QString error;
    const auto decoder = Mp3Decoder::open(fixtures::path(file), error);
    QVERIFY2(decoder, qPrintable(error));
    QVERIFY(!decoder->lengthExact());
    QCOMPARE(decoder->headerLengthFrames(), qint64(441000));
    QCOMPARE(decoder->lengthFrames(), qint64(441000));

    const UniqueFd fd = decoder->duplicateFile();
    QVERIFY(fd.valid());
    const std::atomic<bool> cancel{false};
    const std::optional<Mp3Scan> scan = Mp3Decoder::scan(fd.get(), cancel);
    QVERIFY(scan);
    decoder->applyScan(*scan);
    QVERIFY(decoder->lengthExact());
    const qint64 decoded = qint64(decodeAll(*decoder).size()) / decoder->channels();
    QCOMPARE(scan->lengthFrames, decoded);
    QCOMPARE(decoder->lengthFrames(), decoded);
    QVERIFY2(decoded > 3 * 44100 && decoded < 7 * 44100, qPrintable(QString::number(decoded)));
    // Seeking lands where the count says, up to its very end.
    QCOMPARE(decoder->seek(decoded - 1000), decoded - 1000);
    QCOMPARE(qint64(decodeAll(*decoder).size()) / decoder->channels(), qint64(1000));
}

void TestMSoundParts::xingStreamEndIsReadForEveryFrameLayout_data()
{
    QTest::addColumn<QByteArray>("firstHeader");
    QTest::addColumn<int>("junk"); // bytes before the header frame
    QTest::addColumn<bool>("found");
    // The side information that the header follows is 32, 17 or 9 bytes long.
    QTest::newRow("MPEG-1 stereo") << QByteArray::fromHex("fffb9000") << 0 << true;
    QTest::newRow("MPEG-1 mono, after stray bytes") << QByteArray::fromHex("fffb90c0") << 3 << true;
    QTest::newRow("MPEG-2 stereo") << QByteArray::fromHex("fff34000") << 0 << true;
    QTest::newRow("MPEG-2 mono") << QByteArray::fromHex("fff340c0") << 0 << true;
    // A first frame without the header: the frame is the song's own, and nothing tells the stream's size.
    QTest::newRow("no header") << QByteArray() << 0 << false;
}

// Read back from the Info frame that the encoder writes, at each place it can lie.
void TestMSoundParts::xingStreamEndIsReadForEveryFrameLayout()
{
    QFETCH(QByteArray, firstHeader);
    QFETCH(int, junk);
    QFETCH(bool, found);
    InfoFrameFields fields;
    fields.streamBytes = 123456;
    QByteArray bytes(junk, '\x01');
    if (found) {
        const QByteArray frame = cbrInfoFrame(reinterpret_cast<const unsigned char *>(firstHeader.constData()), fields);
        QVERIFY(!frame.isEmpty());
        bytes += frame;
        // Cut off before the header, the frame tells nothing.
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
        QCOMPARE(xingStreamEnd(data, std::size_t(junk + 14)), std::optional<qint64>());
    } else {
        bytes += QByteArray::fromHex("fffb9000") + QByteArray(413, '\x55');
    }
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    QCOMPARE(xingStreamEnd(data, std::size_t(bytes.size())),
             found ? std::optional<qint64>(junk + 123456) : std::optional<qint64>());
}

void TestMSoundParts::decoderClosesItsFileOnEveryPath()
{
    const int before = openFileDescriptors();
    for (const char *name : {"empty.mp3", "random.mp3", "truncated_head.mp3", "tone440_stereo_44100_pcm16.wav",
                             "no_such_file.mp3", "short_a_440.mp3"}) {
        QString error;
        auto decoder = Mp3Decoder::open(fixtures::path(name), error);
        QCOMPARE(bool(decoder), QByteArray(name) == "short_a_440.mp3");
        QCOMPARE(error.isEmpty(), bool(decoder));
    }
    QString error;
    QVERIFY(!Mp3Decoder::open(fixtures::dir(), error));
    QVERIFY(error.contains(QStringLiteral("folder")));
    QCOMPARE(openFileDescriptors(), before);
}

void TestMSoundParts::levelIsThePeakOfTheBlockHeard()
{
    LevelMeter meter;
    constexpr qint64 block = LevelMeter::BlockFrames;
    // Stereo: a quiet left channel and a louder right one, then silence, then a full-scale block.
    std::vector<qint16> samples(size_t(6 * block) * 2, 0);
    for (qint64 i = 0; i < 2 * block; ++i) {
        samples[size_t(2 * i)] = 3276;
        samples[size_t(2 * i + 1)] = qint16(i % 2 ? -16384 : 100);
    }
    samples[size_t(2 * (5 * block + 7))] = -32768;
    // Recorded in two pieces that split a block, the way reads arrive.
    meter.record(10 * block, samples.data(), block / 2, 2);
    meter.record(10 * block + block / 2, samples.data() + block, 6 * block - block / 2, 2);

    QCOMPARE(meter.levelAt(10 * block + 3), 50);
    QCOMPARE(meter.levelAt(11 * block + 100), 50);
    // The block before counts too: a tick landing just after a loud block still shows it.
    QCOMPARE(meter.levelAt(12 * block + 1), 50);
    QCOMPARE(meter.levelAt(13 * block + 1), 0);
    QCOMPARE(meter.levelAt(15 * block + 1), 100);
    // Nothing recorded there (yet), or long ago.
    QCOMPARE(meter.levelAt(40 * block), 0);
    QCOMPARE(meter.levelAt(-5), 0);
    meter.clear();
    QCOMPARE(meter.levelAt(15 * block + 1), 0);
    QCOMPARE(peakPercent(samples.data(), 2), 10);
}

void TestMSoundParts::levelOfAReplayedBlockIsTheNewOne()
{
    LevelMeter meter;
    constexpr qint64 block = LevelMeter::BlockFrames;
    std::vector<qint16> loud(size_t(block), 30000);
    std::vector<qint16> soft(size_t(block), 3000);
    meter.record(0, loud.data(), block, 1);
    meter.record(block, loud.data(), block, 1);
    // A seek back plays the same blocks again, now at a lower volume.
    meter.record(0, soft.data(), block, 1);
    meter.record(block, soft.data(), block, 1);
    QCOMPARE(meter.levelAt(block + 1), 10);
}

void TestMSoundParts::gainRampsAcrossABlock()
{
    QCOMPARE(gainForVolume(50), 0.5);
    QCOMPARE(gainForVolume(-3), 0.0);
    QCOMPARE(gainForVolume(140), 1.0);

    std::vector<qint16> stereo(200, 10000);
    applyGain(stereo.data(), 100, 2, 1.0, 1.0, 0.5, 0.0);
    // Moves from the old gain towards the new one and arrives at it by the last frame.
    QVERIFY(stereo[0] > 9900 && stereo[1] > 9800);
    QCOMPARE(stereo[198], qint16(5000));
    QCOMPARE(stereo[199], qint16(0));
    for (size_t i = 2; i < stereo.size(); i += 2)
        QVERIFY(stereo[i] <= stereo[i - 2]);

    std::vector<qint16> mono(10, -20000);
    applyGain(mono.data(), 10, 1, 1.0, 0.0, 1.0, 0.0);
    QCOMPARE(mono[9], qint16(-10000));
}

// The level is the song's own peak scaled by the volume heard now, each channel by its own gain; a mono song
// takes the mean of the two gains, as its output does.
void TestMSoundParts::levelFollowsTheGainOfEachChannel()
{
    LevelMeter meter;
    constexpr qint64 block = LevelMeter::BlockFrames;
    std::vector<qint16> stereo(2 * block);
    for (qint64 i = 0; i < block; ++i) {
        stereo[size_t(2 * i)] = i == 7 ? -26214 : 100;      // left peaks at 80 %
        stereo[size_t(2 * i + 1)] = i == 300 ? 13107 : -50; // right at 40 %
    }
    meter.record(4 * block, stereo.data(), block, 2);
    QCOMPARE(meter.levelAt(4 * block + 10), 80);
    QCOMPARE(meter.levelAt(4 * block + 10, 0.25, 1.0), 40);
    QCOMPARE(meter.levelAt(4 * block + 10, 0.0, 0.5), 20);
    QCOMPARE(meter.levelAt(4 * block + 10, 0.0, 0.0), 0);

    std::vector<qint16> mono(block, 0);
    mono[3] = 19660; // 60 %
    meter.clear();
    meter.record(0, mono.data(), block, 1);
    QCOMPARE(meter.levelAt(5, 1.0, 0.0), 30);
    QCOMPARE(meter.levelAt(5, 0.5, 0.5), 30);
}

void TestMSoundParts::clockCarriesForwardOnlyWhileTheSoundMoves()
{
    using namespace std::chrono_literals;
    PlayClock clock;
    const PlayClock::Clock::time_point t0 = PlayClock::Clock::now();
    clock.restart(44100, 44100);
    QCOMPARE(clock.heardFrame(t0), qint64(44100));
    // Samples handed over, but nothing played yet: the position holds.
    clock.report(44100, 44100 + 11025, true, t0);
    QCOMPARE(clock.heardFrame(t0 + 100ms), qint64(44100));
    // Playing: carried forward at the song's rate...
    clock.report(44100 + 441, 44100 + 11025, true, t0 + 10ms);
    QCOMPARE(clock.heardFrame(t0 + 110ms), qint64(44100 + 441 + 4410));
    // ...never past what the output holds...
    QCOMPARE(clock.heardFrame(t0 + 400ms), qint64(44100 + 11025));
    // ...and never backwards within the run, even when a report comes in lower than an earlier answer.
    clock.report(44100 + 8820, 44100 + 11025, true, t0 + 400ms);
    QCOMPARE(clock.heardFrame(t0 + 400ms), qint64(44100 + 11025));
    // Paused: still.
    clock.report(44100 + 30000, 44100 + 40000, false, t0 + 1s);
    QCOMPARE(clock.heardFrame(t0 + 2s), qint64(44100 + 30000));
    // A stalled output: no fresh movement for a while, and the figure stops.
    clock.report(44100 + 30000, 44100 + 80000, true, t0 + 3s);
    QCOMPARE(clock.heardFrame(t0 + 5s), qint64(44100 + 30000));
    // A jump (seek) starts a new run wherever it lands, also before the old figure.
    clock.restart(1000, 44100);
    QCOMPARE(clock.heardFrame(), qint64(1000));
}

void TestMSoundParts::niceValuesOfThePriorityLevels()
{
    const int expected[] = {19, 15, 5, 0, -5, -10, -15};
    for (int level = 0; level <= 6; ++level)
        QCOMPARE(niceForPriority(level), expected[level]);
    QCOMPARE(niceForPriority(-1), 19);
    QCOMPARE(niceForPriority(9), -15);
}

namespace
{

std::atomic<bool> exitHandlerDone{false};

// Stands for what a thread's exit releases (Qt's record of the thread among it): slow, so a finish that returns
// before the thread's exit handlers have run is caught every time.
struct SlowExitHandler {
    void touch() {}
    ~SlowExitHandler()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        exitHandlerDone = true;
    }
};

} // namespace

// Work handed to the engine thread never holds up the caller, runs in order, and all of it runs before the thread
// ends. When the engine goes, nothing of its thread is left running: a process that ends right after it leaves
// nothing half released.
void TestMSoundParts::finishedThreadHasWhollyEnded()
{
    exitHandlerDone = false;
    EngineThread thread([] {
        thread_local SlowExitHandler handler;
        handler.touch();
        return -1;
    });
    thread.launch();
    QVERIFY(thread.tid() > 0);
    std::atomic<int> ran = 0;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    thread.post([gate, &ran] {
        gate.wait();
        ran = ran * 10 + 1;
    });
    thread.post([&ran] { ran = ran * 10 + 2; });
    QCOMPARE(ran.load(), 0);
    release.set_value();
    thread.finish();
    QCOMPARE(ran.load(), 12);
    QVERIFY(exitHandlerDone);
    thread.post([&] { ++ran; });
    QCOMPARE(ran.load(), 12);
}

QTEST_GUILESS_MAIN(TestMSoundParts)
#include "tst_msound_parts.moc"
