// The encoder Mp3Enc and the decoder Mp3Play converting real files: what they write, the events they raise, and
// what they leave on disk when a job fails or is stopped.

#include "components/MSound.h"
#include "components/Mp3Decoder.h"
#include "components/Mp3Enc.h"
#include "components/Mp3Play.h"
#include "support/Fixtures.h"
#include "support/ToneAnalysis.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <mpg123.h>
#include <sndfile.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace
{

constexpr qint32 total = 16950;

// What libmpg123 reads from the head of an MP3 file.
struct StreamInfo {
    long rate = 0;
    int channels = 0;
    int kbps = 0;
    bool constantRate = false;
    // The LAME/Xing header frame was found: the encoder delay it carries is known.
    bool lameHeader = false;
};

StreamInfo streamInfo(const QString &path)
{
    StreamInfo info;
    mpg123_init();
    mpg123_handle *handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return info;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    int encoding = 0;
    if (mpg123_open(handle, QFile::encodeName(path).constData()) == MPG123_OK &&
        mpg123_getformat(handle, &info.rate, &info.channels, &encoding) == MPG123_OK) {
        mpg123_frameinfo2 frame{};
        mpg123_info(handle, &frame);
        info.kbps = frame.bitrate;
        info.constantRate = frame.vbr == MPG123_CBR;
        long delay = -1;
        double unused = 0;
        mpg123_getstate(handle, MPG123_ENC_DELAY, &delay, &unused);
        info.lameHeader = delay >= 0;
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return info;
}

// Sample frames that libmpg123 itself decodes from a file, trimmed as the file's header says: what any player that
// uses it plays of a cut file.
qint64 framesDecodedByMpg123(const QString &path)
{
    mpg123_init();
    mpg123_handle *handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return -1;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    qint64 bytes = -1;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle, QFile::encodeName(path).constData()) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK) {
        std::vector<unsigned char> block(65536);
        bytes = 0;
        size_t done = 0;
        int result = MPG123_OK;
        do {
            result = mpg123_read(handle, block.data(), block.size(), &done);
            bytes += qint64(done);
        } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
        bytes /= qint64(channels) * mpg123_encsize(encoding);
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return bytes;
}

// Every sample of an MP3 file as our decoder gives it, in -1..1.
std::vector<float> decodedSamples(const QString &path, int *rate = nullptr, int *channels = nullptr)
{
    QString error;
    const auto decoder = Mp3Decoder::open(path, error);
    if (!decoder)
        return {};
    std::vector<float> samples;
    std::vector<qint16> block(4096 * size_t(decoder->channels()));
    qint64 frames = 0;
    while ((frames = decoder->read(block.data(), 4096)) > 0)
        for (qint64 i = 0; i < frames * decoder->channels(); ++i)
            samples.push_back(block[size_t(i)] / 32768.0f);
    if (rate)
        *rate = decoder->rate();
    if (channels)
        *channels = decoder->channels();
    return samples;
}

// The first channel of interleaved samples.
std::vector<float> firstChannel(const std::vector<float> &samples, int channels)
{
    std::vector<float> out;
    for (size_t i = 0; i < samples.size(); i += size_t(channels))
        out.push_back(samples[i]);
    return out;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The events of one component, and whether each came after the call that started the job had returned.
struct Watch : QObject {
    QList<qint32> positions;
    QList<bool> results;
    bool started = false;
    bool early = false;

    template <typename Component> explicit Watch(Component &component)
    {
        QObject::connect(&component, &Component::Progress, this, [this](qint32 position) {
            early = early || !started;
            positions << position;
        });
        QObject::connect(&component, &Component::Finished, this, [this](bool succeeded) {
            early = early || !started;
            results << succeeded;
        });
    }

    bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return !results.isEmpty(); }, 60000);
    }
};

template <typename Component> void start(Component &component, Watch &watch, const QString &in, const QString &out)
{
    watch.started = false;
    component.SetFiles(in, out);
    component.Start();
    watch.started = true;
}

// Runs one job to its end; the result, or false when no end came.
template <typename Component> bool convert(Component &component, const QString &in, const QString &out)
{
    Watch watch(component);
    start(component, watch, in, out);
    return watch.waitForEnd() && watch.results == QList<bool>{true};
}

// Either component behind one face, so that a table row can name which one it drives.
struct AnyComponent {
    std::unique_ptr<Mp3Enc> encoder;
    std::unique_ptr<Mp3Play> decoder;

    explicit AnyComponent(const QString &kind)
    {
        if (kind == QLatin1String("encoder"))
            encoder = std::make_unique<Mp3Enc>();
        else
            decoder = std::make_unique<Mp3Play>();
    }
    std::unique_ptr<Watch> watch() const
    {
        return encoder ? std::make_unique<Watch>(*encoder) : std::make_unique<Watch>(*decoder);
    }
    void start(Watch &w, const QString &in, const QString &out) const
    {
        encoder ? ::start(*encoder, w, in, out) : ::start(*decoder, w, in, out);
    }
    qint32 total() const { return encoder ? encoder->Total() : decoder->Total(); }
    bool isRunning() const { return encoder ? encoder->IsRunning() : decoder->IsRunning(); }
    bool isWorking() const { return encoder ? encoder->IsWorking() : decoder->IsWorking(); }
    void stop() const { encoder ? encoder->Stop() : decoder->Stop(); }
    void destroy()
    {
        encoder.reset();
        decoder.reset();
    }
};

// Lets the files this process writes grow to `bytes` at most, as a full disk would; restored on destruction.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

class TestMp3Codec : public QObject
{
    Q_OBJECT

private slots:
    void encodesAtEachBitRate_data();
    void encodesAtEachBitRate();
    void encoderSettingsHoldFromJobToJob();
    void everyWavVariantEncodes_data();
    void everyWavVariantEncodes();

    void decodesToAPcm16Wav_data();
    void decodesToAPcm16Wav();
    void shortMp3IsDecodedAsFarAsItGoes_data();
    void shortMp3IsDecodedAsFarAsItGoes();

    void eventsFollowStartAndProgressIsBounded_data();
    void eventsFollowStartAndProgressIsBounded();
    void outputNamesOfAnyShape_data();
    void outputNamesOfAnyShape();
    void failedJobLeavesNothing_data();
    void failedJobLeavesNothing();
    void refusedWritesFailTheJob_data();
    void refusedWritesFailTheJob();
    void aFileUnderTheOutputNameIsReplacedOnlyWhenAllowed_data();
    void aFileUnderTheOutputNameIsReplacedOnlyWhenAllowed();
    void stoppedJobLeavesNothing_data();
    void stoppedJobLeavesNothing();

private:
    QTemporaryDir dir_;
};

void TestMp3Codec::encodesAtEachBitRate_data()
{
    QTest::addColumn<int>("kbps");
    for (int kbps : {128, 112, 96, 64, 56, 32})
        QTest::addRow("%d kbit/s", kbps) << kbps;
}

// Each rate is the stream's own, at the WAV file's sample rate (LAME left alone would drop to 22050 Hz at
// 32 kbit/s), and the LAME header makes the length exact: our player shows the three seconds that went in.
void TestMp3Codec::encodesAtEachBitRate()
{
    QFETCH(int, kbps);
    const QString out = dir_.filePath(QStringLiteral("bitrate%1.mp3").arg(kbps));
    Mp3Enc encoder;
    encoder.SetOutputBitrate(kbps * 1000);
    QVERIFY(convert(encoder, fixtures::path("tone440_stereo_44100_pcm16.wav"), out));

    const StreamInfo info = streamInfo(out);
    QCOMPARE(info.kbps, kbps);
    QVERIFY(info.constantRate);
    QCOMPARE(info.rate, 44100L);
    QCOMPARE(info.channels, 2);
    QVERIFY(info.lameHeader);

    int channels = 0;
    const std::vector<float> samples = decodedSamples(out, nullptr, &channels);
    QCOMPARE(qint64(samples.size()), qint64(3 * 44100 * 2));
    QVERIFY(qAbs(tone::frequency(firstChannel(samples, channels), 44100, 44100, 88200) - 440) < 1);

    MSound sound;
    QVERIFY(sound.OpenFile(out));
    QCOMPARE(sound.SongLength(), 3000);
    QCOMPARE(sound.BitRate(), kbps);
}

// The sample rate set for one job holds for later ones until set again; so does the bit rate, and "no bit
// rate" (0) leaves it as it was. 0 for the sample rate returns to the WAV file's own rate.
void TestMp3Codec::encoderSettingsHoldFromJobToJob()
{
    struct Step {
        const char *wav;
        qint32 setRate; // -1: not set for this job
        qint32 setBitrate;
        long rate;
        int kbps;
        qint64 inputFrames;
        int inputRate;
    };
    const Step steps[] = {
        {"tone440_stereo_44100_pcm16.wav", 32000, 96000, 32000, 96, 132300, 44100},
        {"tone440_stereo_44100_pcm16.wav", -1, 0, 32000, 96, 132300, 44100},
        {"tone440_stereo_48000_float.wav", -1, 64000, 32000, 64, 144000, 48000},
        {"tone440_stereo_44100_pcm16.wav", 48000, -1, 48000, 64, 132300, 44100},
        {"tone440_stereo_44100_pcm16.wav", 44100, 128000, 44100, 128, 132300, 44100},
        {"tone440_mono_22050_pcm16.wav", 0, -1, 22050, 128, 66150, 22050},
        // MPEG-2 frames at 32 kbit/s are too small for LAME's header frame: ours goes first.
        {"tone440_mono_22050_pcm16.wav", -1, 32000, 22050, 32, 66150, 22050},
    };
    Mp3Enc encoder;
    int index = 0;
    for (const Step &step : steps) {
        const QString label = QStringLiteral("job %1").arg(++index);
        if (step.setRate >= 0)
            encoder.SetSampleRate(step.setRate);
        if (step.setBitrate >= 0)
            encoder.SetOutputBitrate(step.setBitrate);
        const QString out = dir_.filePath(QStringLiteral("settings%1.mp3").arg(index));
        QVERIFY2(convert(encoder, fixtures::path(step.wav), out), qPrintable(label));
        const StreamInfo info = streamInfo(out);
        QVERIFY2(info.rate == step.rate, qPrintable(label));
        QVERIFY2(info.kbps == step.kbps, qPrintable(label));
        QVERIFY2(info.lameHeader, qPrintable(label));
        // The three seconds stay three seconds: to the sample at the WAV file's rate, within one frame resampled.
        int rate = 0;
        int channels = 0;
        const std::vector<float> samples = decodedSamples(out, &rate, &channels);
        const qint64 expected = step.inputFrames * step.rate / step.inputRate;
        const qint64 tolerance = step.rate == step.inputRate ? 0 : 1152;
        QVERIFY2(qAbs(qint64(samples.size()) / channels - expected) <= tolerance, qPrintable(label));
        QVERIFY2(qAbs(tone::frequency(firstChannel(samples, channels), rate, rate, 2 * rate) - 440) < 1,
                 qPrintable(label));
    }
}

void TestMp3Codec::everyWavVariantEncodes_data()
{
    QTest::addColumn<QString>("wav");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("8-bit mono 8 kHz") << "tone440_mono_8000_u8.wav" << 8000 << 1;
    QTest::newRow("16-bit mono 22.05 kHz") << "tone440_mono_22050_pcm16.wav" << 22050 << 1;
    QTest::newRow("24-bit stereo 44.1 kHz") << "tone440_stereo_44100_pcm24.wav" << 44100 << 2;
    QTest::newRow("32-bit stereo 32 kHz") << "tone440_stereo_32000_pcm32.wav" << 32000 << 2;
    QTest::newRow("float stereo 48 kHz") << "tone440_stereo_48000_float.wav" << 48000 << 2;
}

// The same tone at the same level comes out whatever the sample format: a format read with the wrong scale
// or sign would change the level or bury the tone in noise.
void TestMp3Codec::everyWavVariantEncodes()
{
    QFETCH(QString, wav);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QString out = dir_.filePath(wav + QStringLiteral(".mp3"));
    Mp3Enc encoder;
    QVERIFY(convert(encoder, fixtures::path(wav), out));

    int decodedRate = 0;
    int decodedChannels = 0;
    const std::vector<float> samples = firstChannel(decodedSamples(out, &decodedRate, &decodedChannels), channels);
    QCOMPARE(decodedRate, rate);
    QCOMPARE(decodedChannels, channels);
    QCOMPARE(qint64(samples.size()), qint64(3 * rate));
    QVERIFY(qAbs(tone::frequency(samples, rate, rate, 2 * rate) - 440) < 1);
    const double peak = tone::peak(samples, rate, 2 * rate);
    QVERIFY2(peak > 0.45 && peak < 0.55, qPrintable(QString::number(peak)));
    QVERIFY(tone::toneShare(samples, rate, 440, rate, 2 * rate) > 0.95);
}

void TestMp3Codec::decodesToAPcm16Wav_data()
{
    QTest::addColumn<QString>("mp3");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<double>("hzAtTwoSeconds");
    QTest::newRow("stereo 44.1 kHz") << "tone440_stereo_44100_cbr128.mp3" << 44100 << 2 << qint64(132300) << 440.0;
    QTest::newRow("mono 32 kHz") << "tone440_mono_32000_cbr128.mp3" << 32000 << 1 << qint64(96000) << 440.0;
    QTest::newRow("stereo 48 kHz") << "tone1000_stereo_48000_cbr128.mp3" << 48000 << 2 << qint64(144000) << 1000.0;
    QTest::newRow("VBR") << "tone440_stereo_44100_vbr.mp3" << 44100 << 2 << qint64(132300) << 440.0;
    // Without a header nothing tells the encoder's delay and padding, so every sample of every frame is kept:
    // 767 frames, the sound 1105 samples late (the sweep is at 595 Hz where it was at 600 Hz).
    QTest::newRow("VBR without header") << "sweep_stereo_44100_vbr_noheader.mp3" << 44100 << 2 << qint64(883584)
                                        << 595.0;
}

void TestMp3Codec::decodesToAPcm16Wav()
{
    QFETCH(QString, mp3);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(qint64, frames);
    QFETCH(double, hzAtTwoSeconds);
    const QString out = dir_.filePath(mp3 + QStringLiteral(".wav"));
    Mp3Play decoder;
    QVERIFY(convert(decoder, fixtures::path(mp3), out));
    QVERIFY(!decoder.IsShort());

    QCOMPARE(contents(out).left(4), QByteArray("RIFF"));
    SF_INFO info{};
    SNDFILE *wav = sf_open(QFile::encodeName(out).constData(), SFM_READ, &info);
    QVERIFY(wav);
    std::vector<float> samples(size_t(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(wav, samples.data(), info.frames);
    sf_close(wav);
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QCOMPARE(info.samplerate, rate);
    QCOMPARE(info.channels, channels);
    QCOMPARE(read, info.frames);
    QVERIFY2(qAbs(info.frames - frames) <= 1152, qPrintable(QString::number(info.frames)));

    const std::vector<float> first = firstChannel(samples, channels);
    // A tenth of a second around the two-second mark.
    const qint64 from = 2 * rate - rate / 20;
    const qint64 to = 2 * rate + rate / 20;
    QVERIFY2(qAbs(tone::frequency(first, rate, from, to) - hzAtTwoSeconds) < 2,
             qPrintable(QString::number(tone::frequency(first, rate, from, to))));
    const double peak = tone::peak(first, from, to);
    QVERIFY2(peak > 0.45 && peak < 0.55, qPrintable(QString::number(peak)));
}

void TestMp3Codec::shortMp3IsDecodedAsFarAsItGoes_data()
{
    QTest::addColumn<QString>("mp3");
    QTest::addColumn<double>("hzAtTwoSeconds");
    QTest::addColumn<bool>("cut"); // cut: exactly what libmpg123 decodes; damaged: a tenth of it lost
    QTest::newRow("cut mid-frame, Info header") << "cut_half_cbr.mp3" << 440.0 << true;
    QTest::newRow("cut mid-frame, Xing header") << "cut_half_vbr.mp3" << 600.0 << true;
    QTest::newRow("damaged in the middle") << "damaged_middle.mp3" << 440.0 << false;
}

// An MP3 that holds less than its header gives is decoded as far as it can be, as players play it: the job
// succeeds short, the WAV holds that sound to its last sample, and the progress never showed the job whole.
void TestMp3Codec::shortMp3IsDecodedAsFarAsItGoes()
{
    QFETCH(QString, mp3);
    QFETCH(double, hzAtTwoSeconds);
    QFETCH(bool, cut);
    const QString out = dir_.filePath(mp3 + QStringLiteral(".wav"));
    Mp3Play decoder;
    Watch watch(decoder);
    start(decoder, watch, fixtures::path(mp3), out);
    QVERIFY(watch.waitForEnd());
    QCOMPARE(watch.results, QList<bool>{true});
    QVERIFY(decoder.IsShort());
    QVERIFY(!watch.positions.isEmpty());
    QVERIFY(!watch.positions.contains(total));

    SF_INFO info{};
    SNDFILE *wav = sf_open(QFile::encodeName(out).constData(), SFM_READ, &info);
    QVERIFY(wav);
    std::vector<float> samples(size_t(info.frames * info.channels));
    QCOMPARE(sf_readf_float(wav, samples.data(), info.frames), info.frames);
    sf_close(wav);
    QCOMPARE(info.samplerate, 44100);
    if (cut) {
        QCOMPARE(qint64(info.frames), framesDecodedByMpg123(fixtures::path(mp3)));
        QVERIFY2(info.frames > 3 * 44100 && info.frames < 7 * 44100, qPrintable(QString::number(info.frames)));
    } else {
        QVERIFY2(info.frames > 8.5 * 44100 && info.frames < 9.9 * 44100, qPrintable(QString::number(info.frames)));
    }
    const std::vector<float> first = firstChannel(samples, info.channels);
    QVERIFY(qAbs(tone::frequency(first, 44100, 2 * 44100 - 2205, 2 * 44100 + 2205) - hzAtTwoSeconds) < 2);
    // Sound right up to the end, not a stretch of silence in place of what was missing.
    const qint64 frames = qint64(first.size());
    const double lastPeak = tone::peak(first, frames - 4410, frames);
    QVERIFY2(lastPeak > 0.4, qPrintable(QString::number(lastPeak)));
}

void TestMp3Codec::eventsFollowStartAndProgressIsBounded_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("encoding a minute") << "encoder"
                                       << "tone440_stereo_44100_pcm16_60s.wav" << true;
    QTest::newRow("decoding a minute") << "decoder"
                                       << "tone440_stereo_44100_cbr128_60s.mp3" << true;
    QTest::newRow("encoding a second") << "encoder"
                                       << "tone440_mono_8000_u8.wav" << true;
    QTest::newRow("decoding a second") << "decoder"
                                       << "short_a_440.mp3" << true;
    QTest::newRow("encoding no file") << "encoder"
                                      << "no_such_file.wav" << false;
    QTest::newRow("decoding no file") << "decoder"
                                      << "no_such_file.mp3" << false;
}

// Every event comes after Start returned; Total is the same fixed figure at once; progress rises, stays within
// about a hundred events and ends at Total; one Finished ends the job.
void TestMp3Codec::eventsFollowStartAndProgressIsBounded()
{
    QFETCH(QString, component);
    QFETCH(QString, input);
    QFETCH(bool, succeeds);
    AnyComponent converter(component);
    const auto watch = converter.watch();
    const QString out = dir_.filePath(QStringLiteral("events.out"));
    QFile::remove(out);
    converter.start(*watch, fixtures::path(input), out);
    QCOMPARE(converter.total(), total);
    QVERIFY(converter.isRunning());
    QVERIFY(watch->waitForEnd());
    QVERIFY(!watch->early);
    QCOMPARE(watch->results, QList<bool>{succeeds});
    QVERIFY(!converter.isRunning());
    QCOMPARE(QFileInfo::exists(out), succeeds);
    QVERIFY2(watch->positions.size() <= 101, qPrintable(QString::number(watch->positions.size())));
    for (qsizetype i = 1; i < watch->positions.size(); ++i)
        QVERIFY(watch->positions[i] > watch->positions[i - 1]);
    if (succeeds)
        QCOMPARE(watch->positions.last(), total);
    else
        QVERIFY(watch->positions.isEmpty());
    // Nothing more after the end.
    QTest::qWait(100);
    QCOMPARE(watch->results.size(), 1);
}

void TestMp3Codec::outputNamesOfAnyShape_data()
{
    QTest::addColumn<QString>("name");
    // The longest name the file system takes, with the ".mp3" the window gives it.
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('n')) + QStringLiteral(".mp3");
    QTest::newRow("per-cent signs and blanks") << QStringLiteral("100 %1 %2 mix.mp3");
    QTest::newRow("beyond ASCII") << QStringLiteral("Ünïcødé – 日本語.mp3");
    QTest::newRow("hidden, no extension") << QStringLiteral(".song");
}

// The temporary file next to the output is named after it; no output name keeps the job from ending well.
void TestMp3Codec::outputNamesOfAnyShape()
{
    QFETCH(QString, name);
    QTemporaryDir temp;
    Mp3Enc encoder;
    QVERIFY(convert(encoder, fixtures::path("tone440_mono_8000_u8.wav"), temp.filePath(name)));
    QCOMPARE(entries(temp.path()), QStringList{name});
    QVERIFY(streamInfo(temp.filePath(name)).lameHeader);
}

void TestMp3Codec::failedJobLeavesNothing_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("input");  // a fixture, or "same" for the output file itself
    QTest::addColumn<QString>("folder"); // where the output goes: "temp" (holding an older output), or a path
    const QString temp = QStringLiteral("temp");
    const QString missing = QStringLiteral("/nonexistent-velloro-folder");
    // Nobody, the superuser included, may make a file in /proc.
    const QString unwritable = QStringLiteral("/proc");
    const QString wav = QStringLiteral("tone440_stereo_44100_pcm16.wav");
    const QString mp3 = QStringLiteral("tone440_stereo_44100_cbr128.mp3");

    QTest::newRow("encoder: missing input") << "encoder"
                                            << "no_such_file.wav" << temp;
    QTest::newRow("encoder: empty input") << "encoder"
                                          << "empty.mp3" << temp;
    QTest::newRow("encoder: random bytes") << "encoder"
                                           << "random.mp3" << temp;
    QTest::newRow("encoder: an MP3, not a WAV") << "encoder" << mp3 << temp;
    QTest::newRow("encoder: damaged WAV header") << "encoder"
                                                 << "damaged_header.wav" << temp;
    QTest::newRow("encoder: a folder as input") << "encoder"
                                                << "." << temp;
    QTest::newRow("encoder: output is the input") << "encoder"
                                                  << "same" << temp;
    QTest::newRow("encoder: missing folder") << "encoder" << wav << missing;
    QTest::newRow("encoder: unwritable folder") << "encoder" << wav << unwritable;

    QTest::newRow("decoder: missing input") << "decoder"
                                            << "no_such_file.mp3" << temp;
    QTest::newRow("decoder: empty input") << "decoder"
                                          << "empty.mp3" << temp;
    QTest::newRow("decoder: random bytes") << "decoder"
                                           << "random.mp3" << temp;
    QTest::newRow("decoder: a WAV, not an MP3") << "decoder" << wav << temp;
    QTest::newRow("decoder: MP3 cut after its head") << "decoder"
                                                     << "truncated_head.mp3" << temp;
    QTest::newRow("decoder: output is the input") << "decoder"
                                                  << "same" << temp;
    QTest::newRow("decoder: missing folder") << "decoder" << mp3 << missing;
    QTest::newRow("decoder: unwritable folder") << "decoder" << mp3 << unwritable;
}

// A job that fails ends in Finished(false) and changes nothing on disk: no temporary file, and an older file
// under the output name is kept as it was.
void TestMp3Codec::failedJobLeavesNothing()
{
    QFETCH(QString, component);
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QTemporaryDir temp;
    const bool encoder = component == QLatin1String("encoder");
    QByteArray older("an older file under the output name");
    QString out;
    QString in = input == QLatin1String(".") ? temp.path() : fixtures::path(input);
    if (folder == QLatin1String("temp")) {
        out = temp.filePath(encoder ? "song.mp3" : "song.wav");
        if (input == QLatin1String("same")) {
            // A file the job could convert, were it not to be written over itself.
            older = contents(fixtures::path(encoder ? "tone440_stereo_44100_pcm16.wav" : "short_a_440.mp3"));
            in = out;
        }
        QVERIFY(writeFile(out, older));
    } else {
        out = folder + QStringLiteral("/velloro-song.out");
    }
    const QStringList before = entries(temp.path());

    AnyComponent converter(component);
    const auto watch = converter.watch();
    converter.start(*watch, in, out);
    QVERIFY(watch->waitForEnd());
    QCOMPARE(watch->results, QList<bool>{false});
    QVERIFY(!watch->early);
    QVERIFY(!watch->positions.contains(total));
    QCOMPARE(entries(temp.path()), before);
    if (folder == QLatin1String("temp"))
        QCOMPARE(contents(out), older);
    else
        QVERIFY(!QFileInfo::exists(out));
}

void TestMp3Codec::refusedWritesFailTheJob_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("input");
    QTest::newRow("encoder") << "encoder"
                             << "tone440_stereo_44100_pcm16.wav";
    QTest::newRow("decoder") << "decoder"
                             << "tone440_stereo_44100_cbr128.mp3";
}

// A disk that stops taking bytes part-way (here a file size limit, which fails writes the way a full disk does).
void TestMp3Codec::refusedWritesFailTheJob()
{
    QFETCH(QString, component);
    QFETCH(QString, input);
    QTemporaryDir temp;
    AnyComponent converter(component);
    const auto watch = converter.watch();
    {
        const FileSizeLimit limit(16 * 1024);
        converter.start(*watch, fixtures::path(input), temp.filePath(QStringLiteral("song.out")));
        QVERIFY(watch->waitForEnd());
    }
    QCOMPARE(watch->results, QList<bool>{false});
    QCOMPARE(entries(temp.path()), QStringList());
}

void TestMp3Codec::aFileUnderTheOutputNameIsReplacedOnlyWhenAllowed_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("existing");
    for (const char *component : {"encoder", "decoder"}) {
        QTest::addRow("%s: allowed, a file there", component) << component << true << true;
        QTest::addRow("%s: not allowed, a file there", component) << component << false << true;
        QTest::addRow("%s: not allowed, nothing there", component) << component << false << false;
    }
}

// A job told not to replace keeps a file that is under its output name when it ends (here: from the start) and
// fails, leaving nothing of its own; where the name is free it writes as usual.
void TestMp3Codec::aFileUnderTheOutputNameIsReplacedOnlyWhenAllowed()
{
    QFETCH(QString, component);
    QFETCH(bool, replace);
    QFETCH(bool, existing);
    QTemporaryDir temp;
    const QString out = temp.filePath(QStringLiteral("song.out"));
    const QByteArray older("the user's own file");
    if (existing)
        QVERIFY(writeFile(out, older));

    AnyComponent converter(component);
    if (converter.encoder)
        converter.encoder->SetReplaceExisting(replace);
    else
        converter.decoder->SetReplaceExisting(replace);
    const auto watch = converter.watch();
    converter.start(*watch, fixtures::path(converter.encoder ? "tone440_mono_8000_u8.wav" : "short_a_440.mp3"), out);
    QVERIFY(watch->waitForEnd());
    const bool written = replace || !existing;
    QCOMPARE(watch->results, QList<bool>{written});
    QCOMPARE(entries(temp.path()), QStringList{QStringLiteral("song.out")});
    QCOMPARE(contents(out) == older, !written);
    QCOMPARE(watch->positions.contains(total), written);
}

void TestMp3Codec::stoppedJobLeavesNothing_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("how");
    const QString longWav = QStringLiteral("tone440_stereo_44100_pcm16_60s.wav");
    const QString longMp3 = QStringLiteral("tone440_stereo_44100_cbr128_long.mp3");
    QTest::newRow("encoder stopped mid-job") << "encoder" << longWav << "stop";
    QTest::newRow("decoder stopped mid-job") << "decoder" << longMp3 << "stop";
    QTest::newRow("encoder destroyed mid-job") << "encoder" << longWav << "destroy";
    QTest::newRow("decoder destroyed mid-job") << "decoder" << longMp3 << "destroy";
    // The job is over on the worker, and its end is on its way, when Stop comes.
    QTest::newRow("encoder stopped before its end arrives") << "encoder"
                                                            << "tone440_mono_8000_u8.wav"
                                                            << "stop after the work";
    QTest::newRow("decoder stopped before its end arrives") << "decoder"
                                                            << "short_a_440.mp3"
                                                            << "stop after the work";
}

// Stop and destruction leave no temporary file, keep an older output, and raise nothing more; a stopped component
// runs the next job as usual, which then replaces the older output.
void TestMp3Codec::stoppedJobLeavesNothing()
{
    QFETCH(QString, component);
    QFETCH(QString, input);
    QFETCH(QString, how);
    QTemporaryDir temp;
    const QString out = temp.filePath(QStringLiteral("song.out"));
    const QByteArray older("an older file under the output name");
    QVERIFY(writeFile(out, older));

    AnyComponent converter(component);
    auto watch = converter.watch();
    converter.start(*watch, fixtures::path(input), out);
    if (how == QLatin1String("stop after the work")) {
        // The work ends on its thread; no events are handled meanwhile, so its end cannot have been delivered.
        QDeadlineTimer deadline(30000);
        while (converter.isWorking() && !deadline.hasExpired())
            QThread::msleep(5);
        QVERIFY(!converter.isWorking());
        QVERIFY(converter.isRunning());
        QVERIFY(watch->results.isEmpty());
    } else {
        QVERIFY(QTest::qWaitFor([&] { return !watch->positions.isEmpty(); }, 30000));
        QVERIFY(watch->results.isEmpty());
    }
    if (how == QLatin1String("destroy"))
        converter.destroy();
    else
        converter.stop();
    const qsizetype progressAtStop = watch->positions.size();
    QCOMPARE(entries(temp.path()), QStringList{QStringLiteral("song.out")});
    QCOMPARE(contents(out), older);
    QTest::qWait(300);
    QVERIFY(watch->results.isEmpty());
    QCOMPARE(watch->positions.size(), progressAtStop);
    QCOMPARE(entries(temp.path()), QStringList{QStringLiteral("song.out")});
    if (how == QLatin1String("destroy"))
        return;

    QVERIFY(!converter.isRunning());
    watch = converter.watch();
    const QString shortInput =
        QLatin1String(component == QLatin1String("encoder") ? "tone440_mono_8000_u8.wav" : "short_a_440.mp3");
    converter.start(*watch, fixtures::path(shortInput), out);
    QVERIFY(watch->waitForEnd());
    QCOMPARE(watch->results, QList<bool>{true});
    QVERIFY(contents(out) != older);
    QCOMPARE(entries(temp.path()), QStringList{QStringLiteral("song.out")});
}

QTEST_GUILESS_MAIN(TestMp3Codec)
#include "tst_mp3codec.moc"
