// The libraries the engine opens on first use (the sound server's client, the MP3 decoder and encoder, the
// sound-file library and TagLib): none is mapped when the engine has been made as at start-up, each is once it
// has been used, and a library that cannot be had fails its calls with its own failure values.

#include "components/EngineLog.h"
#include "core/LazyLibrary.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <mpg123.h>
#include <pulse/pulseaudio.h>
#include <sndfile.h>

namespace
{

// What one run of the probe printed.
struct ProbeRun {
    QStringList start;
    QString result;
    QStringList after;
    QString reader;
    QString failure;
};

ProbeRun runProbe(const QString &program, const QStringList &arguments)
{
    ProbeRun run;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(program, arguments);
    if (!probe.waitForFinished(120000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        run.failure = QStringLiteral("the probe failed: exit %1, %2").arg(probe.exitCode()).arg(probe.errorString());
        return run;
    }
    const QStringList lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        const QString key = line.left(colon);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        if (line == QLatin1String("start:") || key == QLatin1String("start"))
            run.start = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (line == QLatin1String("after:") || key == QLatin1String("after"))
            run.after = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (key == QLatin1String("result"))
            run.result = value;
        else if (key == QLatin1String("reader"))
            run.reader = value;
    }
    return run;
}

// Forwarders as the engine defines them, into a library that is not installed anywhere.
LazyLibrary absent({"libvelloro-absent.so.0"}, lcEngine());

int absentInit(){VELLORO_LAZY_BODY(absent, MPG123_ERR, mpg123_init, ())}

mpg123_handle *absentNew(const char *decoder,
                         int *error){VELLORO_LAZY_BODY(absent, nullptr, mpg123_new, (decoder, error))}

off_t absentSeek(mpg123_handle *mh, off_t offset,
                 int whence){VELLORO_LAZY_BODY(absent, MPG123_ERR, mpg123_seek, (mh, offset, whence))}

SNDFILE *absentOpen(const char *path, int mode,
                    SF_INFO *info){VELLORO_LAZY_BODY(absent, nullptr, sf_open, (path, mode, info))}

pa_threaded_mainloop *absentMainLoop()
{
    VELLORO_LAZY_BODY(absent, nullptr, pa_threaded_mainloop_new, ())
}

void absentLock(pa_threaded_mainloop *loop)
{
    VELLORO_LAZY_BODY(absent, , pa_threaded_mainloop_lock, (loop))
}

const char *absentError(int error)
{
    VELLORO_LAZY_BODY(absent, "missing", mpg123_plain_strerror, (error))
}

} // namespace

class TestLazyLibraries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachLibraryIsMappedFromItsFirstUseOn_data();
    void eachLibraryIsMappedFromItsFirstUseOn();
    void tagReaderIsTakenFromTheProgramsLibraryFolder();

    void missingLibraryFailsEachCall();
    void missingFunctionFailsItsCall();
    void laterNamesAreTriedWhenTheFirstDoesNotOpen();

private:
    // The engine's warnings during each test.
    std::unique_ptr<LogCapture> log_;
};

void TestLazyLibraries::init()
{
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.engine.warning=true"));
    log_ = std::make_unique<LogCapture>("velloro.engine");
}

void TestLazyLibraries::cleanup()
{
    log_.reset();
    QLoggingCategory::setFilterRules(QString());
}

void TestLazyLibraries::eachLibraryIsMappedFromItsFirstUseOn_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("mapped");
    QTest::addColumn<QStringList>("absent");

    // Opening a song reads its tag; playing one opens the sound server's client, which brings the sound-file
    // library and with it the decoder and the encoder; the sound-file library brings the decoder and the encoder.
    QTest::newRow("open a song") << "open"
                                 << "tagged_id3v2.mp3" << QString() << "opened 3000 ms" << QStringList{"mpg123", "tag"}
                                 << QStringList{"pulse", "sndfile", "mp3lame"};
    QTest::newRow("play a song") << "play"
                                 << "tone440_stereo_44100_cbr128.mp3" << QString() << "played"
                                 << QStringList{"pulse", "mpg123"} << QStringList{};
    QTest::newRow("read a tag") << "tags"
                                << "tagged_id3v2.mp3" << QString() << "tag Tone Two / Velloro Tests / Fixtures / 2025"
                                << QStringList{"tag"} << QStringList{"pulse", "mpg123", "sndfile", "mp3lame"};
    QTest::newRow("WAV to MP3") << "encode"
                                << "tone440_stereo_44100_pcm16.wav"
                                << "out.mp3"
                                << "converted" << QStringList{"sndfile", "mp3lame"} << QStringList{"pulse", "tag"};
    QTest::newRow("MP3 to WAV") << "decode"
                                << "tone440_stereo_44100_cbr128.mp3"
                                << "out.wav"
                                << "converted" << QStringList{"mpg123", "sndfile"} << QStringList{"pulse", "tag"};
}

// Each row in a fresh process: the engine and the converters made as at start-up, then one first use.
void TestLazyLibraries::eachLibraryIsMappedFromItsFirstUseOn()
{
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, result);
    QFETCH(QStringList, mapped);
    QFETCH(QStringList, absent);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QStringList arguments{action, fixtures::path(input)};
    if (!output.isEmpty())
        arguments << work.filePath(output);

    const ProbeRun run = runProbe(QStringLiteral(VELLORO_LAZY_PROBE), arguments);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.start, QStringList());
    QCOMPARE(run.result, result);
    for (const QString &library : mapped)
        QVERIFY2(run.after.contains(library), qPrintable(library + QLatin1String(" is not mapped")));
    for (const QString &library : absent)
        QVERIFY2(!run.after.contains(library), qPrintable(library + QLatin1String(" is mapped")));
    if (!output.isEmpty())
        QVERIFY(QFileInfo(work.filePath(output)).size() > 1000);
}

// Installed, the tag reader lies in the program's library folder (lib/.../velloro beside bin/ under the prefix),
// and that copy is the one taken. A program outside the build tree never takes the build tree's copy: without one
// in its library folder, it reads no tags.
void TestLazyLibraries::tagReaderIsTakenFromTheProgramsLibraryFolder()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir bin(prefix.filePath(QStringLiteral("bin")));
    const QDir modules(bin.filePath(QStringLiteral(VELLORO_MODULES_FROM_PROGRAM)));
    QVERIFY(QDir().mkpath(bin.path()) && QDir().mkpath(modules.path()));
    const QString program = bin.filePath(QStringLiteral("lazylibraries_probe"));
    const QString module = modules.filePath(QStringLiteral("libvelloro_tagreader.so"));
    const QString song = fixtures::path(QStringLiteral("tagged_id3v2.mp3"));
    QVERIFY(QFile::copy(QStringLiteral(VELLORO_LAZY_PROBE), program));
    QVERIFY(QFile::copy(QStringLiteral(VELLORO_TAGREADER_MODULE), module));
    // A copy beside the program is not one the program looks for.
    QVERIFY(
        QFile::copy(QStringLiteral(VELLORO_TAGREADER_MODULE), bin.filePath(QStringLiteral("libvelloro_tagreader.so"))));

    const ProbeRun installed = runProbe(program, {QStringLiteral("tags"), song});
    QVERIFY2(installed.failure.isEmpty(), qPrintable(installed.failure));
    QCOMPARE(installed.result, QStringLiteral("tag Tone Two / Velloro Tests / Fixtures / 2025"));
    QCOMPARE(installed.reader, QFileInfo(module).canonicalFilePath());

    QVERIFY(QFile::remove(module));
    const ProbeRun alone = runProbe(program, {QStringLiteral("tags"), song});
    QVERIFY2(alone.failure.isEmpty(), qPrintable(alone.failure));
    QCOMPARE(alone.result, QStringLiteral("no tag"));
    QCOMPARE(alone.reader, QString());

    // From the build tree, the build tree's copy.
    const ProbeRun built = runProbe(QStringLiteral(VELLORO_LAZY_PROBE), {QStringLiteral("tags"), song});
    QVERIFY2(built.failure.isEmpty(), qPrintable(built.failure));
    QCOMPARE(built.reader, QFileInfo(QStringLiteral(VELLORO_TAGREADER_MODULE)).canonicalFilePath());
}

// Every call fails as the library itself fails it, the program goes on, and the log says so once.
void TestLazyLibraries::missingLibraryFailsEachCall()
{
    QCOMPARE(absent.handle(), nullptr);
    QCOMPARE(absentInit(), MPG123_ERR);
    QCOMPARE(absentInit(), MPG123_ERR);
    int error = MPG123_OK;
    QCOMPARE(absentNew(nullptr, &error), nullptr);
    QCOMPARE(error, MPG123_OK);
    QCOMPARE(absentSeek(nullptr, 0, SEEK_SET), off_t(MPG123_ERR));
    SF_INFO info{};
    QCOMPARE(absentOpen("song.wav", SFM_READ, &info), nullptr);
    QCOMPARE(absentMainLoop(), nullptr);
    absentLock(nullptr);
    QCOMPARE(QByteArray(absentError(MPG123_ERR)), QByteArray("missing"));
    QCOMPARE(log_->warnings().size(), 1);
    QVERIFY2(log_->warnings().first().contains(QLatin1String("libvelloro-absent.so.0")),
             qPrintable(log_->warnings().first()));
}

void TestLazyLibraries::missingFunctionFailsItsCall()
{
    LazyLibrary decoder({"libmpg123.so.0"}, lcEngine());
    QVERIFY(decoder.handle());
    QVERIFY(decoder.function<decltype(&mpg123_init)>("mpg123_init"));
    QCOMPARE(log_->warnings().size(), 0);
    QVERIFY(!decoder.function<decltype(&mpg123_init)>("mpg123_no_such_function"));
    QCOMPARE(log_->warnings().size(), 1);
    QVERIFY2(log_->warnings().first().contains(QLatin1String("mpg123_no_such_function")),
             qPrintable(log_->warnings().first()));
}

void TestLazyLibraries::laterNamesAreTriedWhenTheFirstDoesNotOpen()
{
    LazyLibrary library({"libvelloro-absent.so.0", "libmpg123.so.0"}, lcEngine());
    QVERIFY(library.handle());
    QVERIFY(library.function<decltype(&mpg123_init)>("mpg123_init"));
    QCOMPARE(log_->warnings().size(), 0);
}

QTEST_GUILESS_MAIN(TestLazyLibraries)
#include "tst_lazylibraries.moc"
