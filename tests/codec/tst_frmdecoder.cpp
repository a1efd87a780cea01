// The encoder/decoder window driven through its real widgets, converting real WAV and MP3 files with the real
// encoder and decoder: the modes and activation, adding inputs, the bit-rate and sample-rate choices, the
// batches with their pauses, files already under output names, each job's outcome on its row, failing and short
// jobs, closing mid-job, the frame behaviour and the layouts.

#include "app/Program.h"
#include "base/Density.h"
#include "base/Skin.h"
#include "base/SkinImage.h"
#include "base/SurfaceDrag.h"
#include "base/Twips.h"
#include "codec/DecoderLayout.h"
#include "codec/JobRows.h"
#include "codec/frmDecoder.h"
#include "playback/About.h"
#include "playback/Player.h"
#include "playback/ToolsMenu.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"
#include "support/ToneAnalysis.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace
{

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

// A fresh program with the encoder/decoder window shown; inputs are copied into the test's folder, since the
// outputs are written beside them.
struct Harness : TestProgram {
    Harness() : TestProgram({0.5f}, std::nullopt, Sound::Fake)
    {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    frmDecoder &window() { return program->decoder(); }

    QString copy(const char *name, const QString &as = {})
    {
        const QString target = dir.filePath(as.isEmpty() ? QString::fromLatin1(name) : as);
        QFile::remove(target);
        return QFile::copy(fixture(name), target) ? target : QString();
    }

    void choose(QRadioButton *option) { QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, 6)); }
    void encodeMode() { choose(window().Option1); }
    void decodeMode() { choose(window().Option2); }

    // A press and release of an image button; `whilePressed` looks at the pressed look.
    static void use(SkinImage *button, const std::function<void()> &whilePressed = {})
    {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(3, 3));
        if (whilePressed) {
            whilePressed();
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(3, 3));
    }

    void addWav(const std::optional<QString> &path)
    {
        chooser->answers.enqueue(path);
        use(window().picWav);
    }
    void addMp3(const std::optional<QString> &path)
    {
        chooser->answers.enqueue(path);
        use(window().picMp3);
    }
    void startEncoding() { use(window().encode1); }
    void startDecoding() { use(window().picDecode); }

    bool anyTimerActive()
    {
        frmDecoder &w = window();
        for (QTimer *timer : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer6}) {
            if (timer->isActive()) {
                return true;
            }
        }
        return false;
    }

    // The batch has run its last job: the start button is back and no pause is pending.
    bool encodingOver() { return window().encode1->isShown() && !window().encode2->isShown() && !anyTimerActive(); }
    bool decodingOver()
    {
        return window().picDecode->isShown() && !window().picDecode2->isShown() && !anyTimerActive();
    }
};

struct Mp3Stream {
    long rate = 0;
    int kbps = 0;
    bool constant = false;
};

// The stream as libmpg123 reads it back: sample rate, bit rate of the first audio frame, whether it is CBR.
std::optional<Mp3Stream> readMp3(const QString &path)
{
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle) {
        return std::nullopt;
    }
    std::optional<Mp3Stream> stream;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_frameinfo info{};
    if (mpg123_open(handle, QFile::encodeName(path).constData()) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && mpg123_info(handle, &info) == MPG123_OK) {
        stream = Mp3Stream{rate, info.bitrate, info.vbr == MPG123_CBR};
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return stream;
}

struct Wav {
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<float> left; // the first channel
};

std::optional<Wav> readWav(const QString &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        return std::nullopt;
    }
    std::vector<float> frames(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    Wav wav{info.samplerate, info.channels, info.format, {}};
    for (sf_count_t i = 0; i < read; ++i) {
        wav.left.push_back(frames[std::size_t(i * info.channels)]);
    }
    return wav;
}

// A 16-bit stereo tone long enough that a job on it is still running when a test looks.
QString writeLongWav(const QString &path, int seconds)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        return {};
    }
    std::vector<short> block(44100 * 2);
    for (int second = 0; second < seconds; ++second) {
        for (int i = 0; i < 44100; ++i) {
            const auto value = short(12000 * std::sin(2 * M_PI * 440 * i / 44100.0));
            block[std::size_t(2 * i)] = value;
            block[std::size_t(2 * i + 1)] = value;
        }
        sf_writef_short(file, block.data(), 44100);
    }
    sf_close(file);
    return path;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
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

QList<JobOutcome> outcomes(const frmDecoder &w)
{
    QList<JobOutcome> all;
    for (int row = 0; row < w.List2->count(); ++row) {
        all << w.rowOutcome(row);
    }
    return all;
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

// A point of the window's own surface: the left margin beside the lists.
const QPoint Surface(4, 60);

} // namespace

class TestFrmDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadsWithNoMode();
    void choosingAModeSetsTheButtonsAndEmptiesTheLists_data();
    void choosingAModeSetsTheButtonsAndEmptiesTheLists();
    void addingInputs_data();
    void addingInputs();
    void outputEqualToInputIsRefused_data();
    void outputEqualToInputIsRefused();
    void existingMasterIsKeptOnNoAndReplacedOnYes();
    void yesToAllHoldsForTheRestOfTheBatch();
    void activationClearsTheModeWhileTheBatchGoesOn();

    void encodesAtTheChosenRates_data();
    void encodesAtTheChosenRates();
    void encoderKeepsItsSettingsBetweenBatches();
    void batchesPauseBetweenJobs_data();
    void batchesPauseBetweenJobs();
    void choosingAModeMidBatchEndsTheBatch_data();
    void choosingAModeMidBatchEndsTheBatch();
    void decodedWavHasTheLengthAndTone();
    void everyRowKeepsItsOutcome();
    void failedJobsLeaveNoFileAndTheBatchGoesOn_data();
    void failedJobsLeaveNoFileAndTheBatchGoesOn();
    void closingMidJobLeavesNoFile_data();
    void closingMidJobLeavesNoFile();

    void surfaceDragsAndRightClickOpensTheToolsMenu();
    void minimiseAndClose();
    void layoutForTheDensity_data();
    void layoutForTheDensity();
    void skinHasEveryPictureAtItsPlace_data();
    void skinHasEveryPictureAtItsPlace();
};

void TestFrmDecoder::initTestCase()
{
    QVERIFY2(QFileInfo::exists(fixture("tone440_stereo_44100_pcm16.wav")), "the audio fixtures are missing");
}

void TestFrmDecoder::loadsWithNoMode()
{
    Harness h;
    frmDecoder &w = h.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Decoder"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    if (IsDefaultDensity()) {
        QCOMPARE(w.size(), QSize(379, 241));
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.pos(),
             QPoint(screen.x() + (screen.width() - w.width()) / 2, screen.y() + (screen.height() - w.height()) / 2));

    QVERIFY(!w.Option1->isChecked());
    QVERIFY(!w.Option2->isChecked());
    for (SkinImage *button : {w.picMp3, w.picWav, w.encode1, w.picDecode}) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(!w.picDecode2->isShown());
    QVERIFY(!(w.Picture1->isVisible() && w.Label1->isVisible()));
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("128 (kbps)"));
    QCOMPARE(w.Combo1->currentIndex(), -1);
    QCOMPARE(w.Combo1->count(), 6);
    QCOMPARE(w.Combo1->itemText(5), QStringLiteral("32 kbps"));
    QCOMPARE(w.Combo2->currentText(), QStringLiteral("default  (kHz)"));
    QCOMPARE(w.Combo2->currentIndex(), -1);
    QCOMPARE(w.Combo2->itemText(0), QStringLiteral("default"));
    QCOMPARE(w.Combo2->itemText(3), QStringLiteral("48000 kHz"));
    QCOMPARE(w.txtFilename->text(), QStringLiteral("No File Loaded"));
    QCOMPARE(w.txtOutname->text(), QStringLiteral("No File Specified"));
    QVERIFY(w.lblComplete->isHidden());
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    QCOMPARE(w.List1->palette().color(QPalette::Base), QColor(Qt::black));
    QCOMPARE(w.List2->palette().color(QPalette::Text), QColor(0xff, 0, 0));
    QCOMPARE(w.picMp3->toolTip(), QStringLiteral("Load Mp3 File"));
    QCOMPARE(w.picWav->toolTip(), QStringLiteral("Name Wav File"));
    QCOMPARE(w.encode1->toolTip(), QStringLiteral("Start Encoding"));
    QCOMPARE(w.picDecode->toolTip(), QStringLiteral("Start Decoding"));
    QCOMPARE(w.Image1->toolTip(), QStringLiteral("minimize"));
    QCOMPARE(w.imgClose->toolTip(), QStringLiteral("close"));
    for (QTimer *timer : {&w.Timer1, &w.Timer2, &w.Timer3, &w.Timer4, &w.Timer5, &w.Timer6}) {
        QCOMPARE(timer->interval(), 800);
        QVERIFY(!timer->isActive());
    }
}

void TestFrmDecoder::choosingAModeSetsTheButtonsAndEmptiesTheLists_data()
{
    QTest::addColumn<bool>("encode");
    QTest::newRow("Encode") << true;
    QTest::newRow("Decode") << false;
}

void TestFrmDecoder::choosingAModeSetsTheButtonsAndEmptiesTheLists()
{
    QFETCH(bool, encode);
    Harness h;
    frmDecoder &w = h.window();
    // Rows of the other mode first, then the mode chosen twice: each choice empties the lists.
    if (encode) {
        h.decodeMode();
        h.addMp3(h.copy("short_a_440.mp3"));
    } else {
        h.encodeMode();
        h.addWav(h.copy("tone440_stereo_44100_pcm16.wav"));
    }
    QCOMPARE(w.List1->count(), 1);
    QCOMPARE(w.List2->count(), 1);
    h.choose(encode ? w.Option1 : w.Option2);
    QCOMPARE(w.List1->count(), 0);
    QCOMPARE(w.List2->count(), 0);

    QCOMPARE(w.picWav->isShown(), encode);
    QCOMPARE(w.picWav->isEnabled(), encode);
    QCOMPARE(w.picMp3->isShown(), !encode);
    QCOMPARE(w.picMp3->isEnabled(), !encode);
    QCOMPARE(w.encode1->isShown(), encode);
    QCOMPARE(w.encode2->isShown(), encode);
    QCOMPARE(w.picDecode->isShown(), !encode);
    QCOMPARE(w.picDecode2->isShown(), !encode);
    QVERIFY(!w.encode1->isEnabled());
    QVERIFY(!w.picDecode->isEnabled());
    QCOMPARE(w.Picture1->isVisible(), !encode);
    QCOMPARE(w.Label1->isVisible(), encode);
    QCOMPARE(w.Combo1->isVisible(), encode);
    QCOMPARE(w.Combo2->isVisible(), encode);
}

void TestFrmDecoder::addingInputs_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("WAV") << true << false;
    QTest::newRow("WAV cancelled") << true << true;
    QTest::newRow("MP3") << false << false;
    QTest::newRow("MP3 cancelled") << false << true;
}

// The dialog asks with its title and filters; the input and its output go into the lists row for row, the button
// shows its pressed look while held, and a cancelled dialog adds nothing.
void TestFrmDecoder::addingInputs()
{
    QFETCH(bool, encode);
    QFETCH(bool, cancel);
    Harness h;
    frmDecoder &w = h.window();
    const QString first = encode ? h.copy("tone440_stereo_44100_pcm16.wav", QStringLiteral("First.WAV"))
                                 : h.copy("short_a_440.mp3", QStringLiteral("first.mp3"));
    const QString second = encode ? h.copy("tone440_mono_22050_pcm16.wav", QStringLiteral("second"))
                                  : h.copy("short_b_880.mp3", QStringLiteral("second"));
    encode ? h.encodeMode() : h.decodeMode();
    SkinImage *button = encode ? w.picWav : w.picMp3;
    SkinImage *start = encode ? w.encode1 : w.picDecode;
    const QString ext = encode ? QStringLiteral(".mp3") : QStringLiteral(".wav");

    h.chooser->answers.enqueue(first);
    h.use(button, [&] { QVERIFY(!button->isShown()); });
    QVERIFY(button->isShown());
    QCOMPARE(h.chooser->requests.size(), 1);
    const FileRequest request = h.chooser->requests.constFirst();
    QCOMPARE(request.mode, FileRequest::Mode::Open);
    QCOMPARE(request.title, encode ? QStringLiteral("Load Wav") : QStringLiteral("Load Mp3"));
    QCOMPARE(request.patterns, encode ? QStringList({QStringLiteral("*.WAV"), QStringLiteral("*.*")})
                                      : QStringList({QStringLiteral("*.mp3"), QStringLiteral("*.*")}));
    QCOMPARE(request.labels, encode ? QStringList({QStringLiteral("WAV Files"), QStringLiteral("ALL Files")})
                                    : QStringList({QStringLiteral("MP3 Files"), QStringLiteral("ALL Files")}));
    QCOMPARE(request.filterIndex, 1);
    QVERIFY(request.initDir.isEmpty());
    QVERIFY(start->isEnabled());

    if (cancel) {
        h.chooser->answers.enqueue(std::nullopt);
        h.use(button);
        QVERIFY(button->isShown());
        QCOMPARE(rows(w.List1), QStringList{first});
        // The MP3 button's press already took the start button away; a cancel leaves it so.
        QCOMPARE(start->isEnabled(), encode);
        return;
    }
    h.chooser->answers.enqueue(second);
    h.use(button);
    const QString firstOut = first.left(first.size() - 4) + ext;
    QCOMPARE(rows(w.List1), QStringList({first, second}));
    QCOMPARE(rows(w.List2), QStringList({firstOut, second + ext}));
    QVERIFY(start->isEnabled());
    if (encode) {
        QCOMPARE(w.txtFilename->text(), second);
        QCOMPARE(w.txtOutname->text(), second + ext);
    } else {
        // The MP3 button's press empties the fields; they show paths again once a job runs.
        QVERIFY(w.txtFilename->text().isEmpty());
        QVERIFY(w.txtOutname->text().isEmpty());
        QCOMPARE(twips::width(w.Picture2), 15);
    }
}

void TestFrmDecoder::outputEqualToInputIsRefused_data()
{
    QTest::addColumn<bool>("encode");
    QTest::newRow("MP3 chosen to encode") << true;
    QTest::newRow("WAV chosen to decode") << false;
}

// A file of the other kind would be written over itself: it is refused with a message and nothing is added, so
// the lists stay row for row and the batch never touches the file.
void TestFrmDecoder::outputEqualToInputIsRefused()
{
    QFETCH(bool, encode);
    Harness h;
    frmDecoder &w = h.window();
    const QString good = encode ? h.copy("tone440_stereo_44100_pcm16.wav") : h.copy("short_a_440.mp3");
    const QString same = encode ? h.copy("short_b_880.mp3") : h.copy("tone440_mono_22050_pcm16.wav");
    const QByteArray before = [&] {
        QFile file(same);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    encode ? h.encodeMode() : h.decodeMode();
    encode ? h.addWav(good) : h.addMp3(good);
    encode ? h.addWav(same) : h.addMp3(same);

    QCOMPARE(h.messages->texts.size(), 1);
    QVERIFY(h.messages->texts.constFirst().contains(same));
    QCOMPARE(rows(w.List1), QStringList{good});
    QCOMPARE(w.List2->count(), 1);
    SkinImage *button = encode ? w.picWav : w.picMp3;
    QVERIFY(button->isShown());
    if (encode) {
        QCOMPARE(w.txtFilename->text(), good);
    }
    QFile file(same);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Decoding master.mp3 beside the master.wav it was made from: the user is asked before the master is replaced. No
// keeps it byte for byte and passes the job over; Yes replaces it. The file that job made is its own: the batch run
// again replaces it without a question.
void TestFrmDecoder::existingMasterIsKeptOnNoAndReplacedOnYes()
{
    Harness h;
    frmDecoder &w = h.window();
    const QString master = h.copy("tone440_stereo_96000_pcm24.wav", QStringLiteral("master.wav"));
    const QString mp3 = h.dir.filePath(QStringLiteral("master.mp3"));
    h.encodeMode();
    h.addWav(master);
    h.startEncoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver(), 20000);
    QCOMPARE(outcomes(w), QList<JobOutcome>{JobOutcome::Complete});
    QVERIFY(readMp3(mp3));
    QVERIFY(h.messages->questions.isEmpty());
    const QByteArray original = contents(master);
    const QStringList files = entries(h.dir.path());

    h.decodeMode();
    h.addMp3(mp3);
    QCOMPARE(w.List2->item(0)->text(), master);
    h.messages->answers.enqueue(MessageSeam::Answer::No);
    h.startDecoding();
    QCOMPARE(h.messages->questions.size(), 1);
    QVERIFY(h.messages->questions.constFirst().contains(master));
    QVERIFY(!w.Mp3Play1.IsRunning());
    QVERIFY(h.decodingOver());
    QCOMPARE(outcomes(w), QList<JobOutcome>{JobOutcome::Skipped});
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Skipped"));
    QCOMPARE(contents(master), original);
    QCOMPARE(entries(h.dir.path()), files);

    h.messages->answers.enqueue(MessageSeam::Answer::Yes);
    h.startDecoding();
    QCOMPARE(h.messages->questions.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(h.decodingOver() && w.rowOutcome(0) != JobOutcome::None, 20000);
    QCOMPARE(outcomes(w), QList<JobOutcome>{JobOutcome::Complete});
    std::optional<Wav> wav = readWav(master);
    QVERIFY(wav);
    QCOMPARE(wav->format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QVERIFY(wav->rate < 96000);
    const QByteArray decoded = contents(master);

    // The same job again: its own output is replaced without a question.
    QVERIFY(writeFile(mp3, contents(fixture("short_b_880.mp3"))));
    h.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.decodingOver() && w.rowOutcome(0) != JobOutcome::None, 20000);
    QCOMPARE(h.messages->questions.size(), 2);
    QCOMPARE(outcomes(w), QList<JobOutcome>{JobOutcome::Complete});
    QVERIFY(contents(master) != decoded);
}

// Yes to All answers for the rest of its batch only: the next batch asks again about every file its jobs did not
// make, one the user changed since a job made it included.
void TestFrmDecoder::yesToAllHoldsForTheRestOfTheBatch()
{
    Harness h;
    frmDecoder &w = h.window();
    const QByteArray earlier("an earlier file");
    QStringList outputs;
    h.encodeMode();
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        h.addWav(h.copy("tone440_mono_8000_u8.wav", name + QStringLiteral(".wav")));
        outputs << h.dir.filePath(name + QStringLiteral(".mp3"));
        QVERIFY(writeFile(outputs.constLast(), earlier));
    }
    h.messages->answers << MessageSeam::Answer::No << MessageSeam::Answer::YesToAll;
    h.startEncoding();
    QCOMPARE(h.messages->questions.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver() && w.EncodeCursor == 3, 20000);
    QCOMPARE(h.messages->questions.size(), 2);
    QCOMPARE(outcomes(w), QList<JobOutcome>({JobOutcome::Skipped, JobOutcome::Complete, JobOutcome::Complete}));
    QCOMPARE(contents(outputs[0]), earlier);
    QVERIFY(readMp3(outputs[1]));
    QVERIFY(readMp3(outputs[2]));

    const QByteArray edited("edited by the user");
    QVERIFY(writeFile(outputs[2], edited));
    h.startEncoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver() && w.EncodeCursor == 3, 20000);
    QCOMPARE(h.messages->questions.size(), 4);
    QVERIFY(h.messages->questions[2].contains(outputs[0]));
    QVERIFY(h.messages->questions[3].contains(outputs[2]));
    QCOMPARE(outcomes(w), QList<JobOutcome>({JobOutcome::Skipped, JobOutcome::Complete, JobOutcome::Skipped}));
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Skipped"));
    QCOMPARE(contents(outputs[0]), earlier);
    QCOMPARE(contents(outputs[2]), edited);
}

// Coming to the window from another window of the program clears the mode and takes the buttons away, while the
// running batch goes on to its end. A dialog over the window is no such activation.
void TestFrmDecoder::activationClearsTheModeWhileTheBatchGoesOn()
{
    Harness h;
    frmDecoder &w = h.window();
    const QString a = h.copy("tone440_stereo_44100_pcm16.wav");
    const QString b = h.copy("tone440_stereo_48000_float.wav");
    h.encodeMode();
    h.addWav(a);
    h.addWav(b);
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    h.startEncoding();

    // A dialog of the program comes and goes over the window.
    QDialog dialog(&w);
    dialog.show();
    dialog.activateWindow();
    QTRY_VERIFY(dialog.isActiveWindow());
    dialog.close();
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(w.Option1->isChecked());
    QVERIFY(w.picWav->isEnabled());

    Player &player = h.player();
    player.show();
    player.activateWindow();
    QTRY_VERIFY(player.isActiveWindow());
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(!w.Option1->isChecked());
    QVERIFY(!w.Option2->isChecked());
    for (SkinImage *button : {w.picMp3, w.picWav, w.encode1, w.picDecode}) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    QCOMPARE(w.List1->count(), 2);

    QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver() && w.EncodeCursor == 2, 20000);
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    QVERIFY(readMp3(h.dir.filePath(QStringLiteral("tone440_stereo_44100_pcm16.mp3"))));
    QVERIFY(readMp3(h.dir.filePath(QStringLiteral("tone440_stereo_48000_float.mp3"))));
}

void TestFrmDecoder::encodesAtTheChosenRates_data()
{
    QTest::addColumn<int>("bitRateItem"); // -1: the box left as it is
    QTest::addColumn<int>("sampleRateItem");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("hertz"); // 0: any
    QTest::newRow("128 kbps") << 0 << -1 << 128 << 44100;
    QTest::newRow("112 kbps") << 1 << -1 << 112 << 0;
    QTest::newRow("96 kbps") << 2 << -1 << 96 << 0;
    QTest::newRow("64 kbps") << 3 << -1 << 64 << 0;
    QTest::newRow("56 kbps") << 4 << -1 << 56 << 0;
    QTest::newRow("32 kbps") << 5 << -1 << 32 << 0;
    QTest::newRow("nothing selected") << -1 << -1 << 128 << 44100;
    QTest::newRow("default") << -1 << 0 << 128 << 44100;
    QTest::newRow("32000 kHz") << -1 << 1 << 128 << 32000;
    QTest::newRow("44100 kHz from 48000") << 0 << 2 << 128 << 44100;
    QTest::newRow("48000 kHz") << 0 << 3 << 128 << 48000;
}

// Each listed bit rate gives a stream of that bit rate, read back with libmpg123; a chosen sample rate gives a
// stream at that rate.
void TestFrmDecoder::encodesAtTheChosenRates()
{
    QFETCH(int, bitRateItem);
    QFETCH(int, sampleRateItem);
    QFETCH(int, kbps);
    QFETCH(int, hertz);
    Harness h;
    frmDecoder &w = h.window();
    const bool from48k = QByteArray(QTest::currentDataTag()).contains("from 48000");
    const QString input = from48k ? h.copy("tone440_stereo_48000_float.wav") : h.copy("tone440_stereo_44100_pcm16.wav");
    h.encodeMode();
    h.addWav(input);
    if (bitRateItem >= 0) {
        w.Combo1->setCurrentIndex(bitRateItem);
    }
    if (sampleRateItem >= 0) {
        w.Combo2->setCurrentIndex(sampleRateItem);
    }
    h.startEncoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver(), 20000);
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    const std::optional<Mp3Stream> stream = readMp3(w.List2->item(0)->text());
    QVERIFY(stream);
    QCOMPARE(stream->kbps, kbps);
    QVERIFY(stream->constant);
    if (hertz) {
        QCOMPARE(stream->rate, long(hertz));
    }
}

// The encoder keeps what it was given while the window lives: "default" keeps the sample rate of the batch before,
// and a typed text that is no item keeps the bit rate. A window loaded afresh starts from the encoder's own.
void TestFrmDecoder::encoderKeepsItsSettingsBetweenBatches()
{
    Harness h;
    const QString input = h.copy("tone440_stereo_44100_pcm16.wav");
    const QString output = h.dir.filePath(QStringLiteral("tone440_stereo_44100_pcm16.mp3"));
    auto batch = [&](const std::function<void(frmDecoder &)> &choose) {
        frmDecoder &w = h.window();
        h.encodeMode();
        h.addWav(input);
        choose(w);
        h.startEncoding();
        QTRY_VERIFY_WITH_TIMEOUT(h.encodingOver(), 20000);
        QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    };

    batch([](frmDecoder &w) {
        w.Combo1->setCurrentIndex(3);
        w.Combo2->setCurrentIndex(1);
    });
    std::optional<Mp3Stream> stream = readMp3(output);
    QVERIFY(stream);
    QCOMPARE(stream->kbps, 64);
    QCOMPARE(stream->rate, 32000L);

    batch([](frmDecoder &w) {
        w.Combo1->lineEdit()->clear();
        QTest::keyClicks(w.Combo1->lineEdit(), QStringLiteral("100 kbps"));
        w.Combo2->setCurrentIndex(0);
    });
    stream = readMp3(output);
    QVERIFY(stream);
    QCOMPARE(stream->kbps, 64);
    QCOMPARE(stream->rate, 32000L);

    h.program->unloadDecoder();
    QTRY_VERIFY(!h.program->hasDecoder());
    h.window().show();
    // The window loaded afresh knows nothing of the file the last one made: it asks before replacing it.
    h.messages->answers.enqueue(MessageSeam::Answer::Yes);
    batch([](frmDecoder &) {});
    QCOMPARE(h.messages->questions.size(), 1);
    stream = readMp3(output);
    QVERIFY(stream);
    QCOMPARE(stream->kbps, 128);
    QCOMPARE(stream->rate, 44100L);
}

void TestFrmDecoder::batchesPauseBetweenJobs_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QStringList>("inputs");
    const QStringList wavs{QStringLiteral("tone440_stereo_44100_pcm16.wav"),
                           QStringLiteral("tone440_stereo_48000_float.wav"),
                           QStringLiteral("tone440_mono_22050_pcm16.wav")};
    const QStringList mp3s{QStringLiteral("short_a_440.mp3"), QStringLiteral("short_b_880.mp3"),
                           QStringLiteral("tone1000_stereo_48000_cbr128.mp3")};
    QTest::newRow("encode one") << true << wavs.mid(0, 1);
    QTest::newRow("encode three") << true << wavs;
    QTest::newRow("decode one") << false << mp3s.mid(0, 1);
    QTest::newRow("decode three") << false << mp3s;
}

// Each job after the first starts 2.4 s after the one before finished, at the third tick of the chained timers;
// after the last one the start button comes back at once. While encoding the label counts per cent with " %", and ends
// each job at "100" alone; while decoding the bar grows towards its frame.
void TestFrmDecoder::batchesPauseBetweenJobs()
{
    QFETCH(bool, encode);
    QFETCH(QStringList, inputs);
    Harness h;
    frmDecoder &w = h.window();
    encode ? h.encodeMode() : h.decodeMode();
    for (const QString &name : inputs) {
        const QString input = h.copy(qPrintable(name));
        encode ? h.addWav(input) : h.addMp3(input);
    }

    QElapsedTimer clock;
    QList<qint64> finishedAt;
    QList<qint64> startedAt;
    QStringList labels;
    QList<bool> overAtFinish;
    int widestBar = 0;
    // The ends and starts of jobs and the ticks of the chain's timers, in the order they come. The window's own
    // handler of a tick runs before the one connected here.
    QStringList events;
    const QList<QTimer *> chain =
        encode ? QList<QTimer *>{&w.Timer1, &w.Timer5, &w.Timer6} : QList<QTimer *>{&w.Timer2, &w.Timer3, &w.Timer4};
    for (QTimer *timer : chain) {
        connect(timer, &QTimer::timeout, &w, [&events, timer] { events << timer->objectName(); });
    }
    connect(w.List1, &QListWidget::currentRowChanged, &w, [&](int row) {
        if (row > 0) {
            startedAt << clock.elapsed();
            events << QStringLiteral("start");
        }
    });
    const auto finished = [&] {
        events << QStringLiteral("finished");
        finishedAt << clock.elapsed();
        labels << (encode ? w.Label1->text() : w.lblComplete->text());
        overAtFinish << (encode ? h.encodingOver() : h.decodingOver());
    };
    connect(&w.Mp3Enc1, &Mp3Enc::Progress, &w, [&] { labels << w.Label1->text(); });
    connect(&w.Mp3Enc1, &Mp3Enc::Finished, &w, finished);
    connect(&w.Mp3Play1, &Mp3Play::Progress, &w, [&] { widestBar = std::max(widestBar, twips::width(w.Picture2)); });
    connect(&w.Mp3Play1, &Mp3Play::Finished, &w, finished);

    clock.start();
    if (encode) {
        h.use(w.encode1, [&] {
            QVERIFY(!w.encode1->isShown());
            QVERIFY(w.encode2->isShown());
        });
        QVERIFY(!w.encode1->isShown());
    } else {
        h.use(w.picDecode, [&] {
            QVERIFY(!w.picDecode->isShown());
            QVERIFY(w.picDecode2->isShown());
        });
        QVERIFY(!w.picDecode->isShown());
        QCOMPARE(twips::width(w.Picture1), 1695);
    }
    QVERIFY(w.lblComplete->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(finishedAt.size() == inputs.size() && (encode ? h.encodingOver() : h.decodingOver()),
                             30000);

    QCOMPARE(startedAt.size(), inputs.size() - 1);
    for (qsizetype i = 0; i < startedAt.size(); ++i) {
        const qint64 pause = startedAt[i] - finishedAt[i];
        QVERIFY2(pause >= 2400, qPrintable(QString::number(pause)));
    }
    // The pause is the three 800 ms timers one after another and nothing more: each job after the first starts in
    // the tick of the third. How soon the ticks come is the machine's business, not the window's.
    QStringList expected;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (i > 0) {
            expected << chain[0]->objectName() << chain[1]->objectName() << QStringLiteral("start")
                     << chain[2]->objectName();
        }
        expected << QStringLiteral("finished");
    }
    QCOMPARE(events, expected);
    // Only the last Finished ends the batch, and at once.
    QCOMPARE(overAtFinish.count(true), 1);
    QVERIFY(overAtFinish.constLast());
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    if (encode) {
        QCOMPARE(labels.count(QStringLiteral("100")), inputs.size());
        QCOMPARE(labels.constLast(), QStringLiteral("100"));
        const QRegularExpression percent(QStringLiteral("^\\d{1,3} %$"));
        QVERIFY(
            std::any_of(labels.cbegin(), labels.cend(), [&](const QString &l) { return percent.match(l).hasMatch(); }));
        for (const QString &label : labels) {
            QVERIFY2(label == QLatin1String("100") || percent.match(label).hasMatch(), qPrintable(label));
        }
    } else {
        QVERIFY(widestBar > 1000);
    }
    QCOMPARE(w.List1->currentRow(), inputs.size() - 1);
    QCOMPARE(w.List2->currentRow(), inputs.size() - 1);
    for (int row = 0; row < w.List2->count(); ++row) {
        QVERIFY2(QFileInfo::exists(w.List2->item(row)->text()), qPrintable(w.List2->item(row)->text()));
    }
}

void TestFrmDecoder::choosingAModeMidBatchEndsTheBatch_data()
{
    QTest::addColumn<bool>("encode");
    QTest::newRow("encoding") << true;
    QTest::newRow("decoding") << false;
}

// Choosing a mode during the pause empties the lists under the running batch: the job the pause leads to is the
// last one, and the batch ends instead of running on past its rows.
void TestFrmDecoder::choosingAModeMidBatchEndsTheBatch()
{
    QFETCH(bool, encode);
    Harness h;
    frmDecoder &w = h.window();
    encode ? h.encodeMode() : h.decodeMode();
    const QStringList names = encode
                                  ? QStringList{QStringLiteral("tone440_stereo_44100_pcm16.wav"),
                                                QStringLiteral("tone440_mono_22050_pcm16.wav")}
                                  : QStringList{QStringLiteral("short_a_440.mp3"), QStringLiteral("short_b_880.mp3")};
    for (const QString &name : names) {
        encode ? h.addWav(h.copy(qPrintable(name))) : h.addMp3(h.copy(qPrintable(name)));
    }
    int finished = 0;
    connect(&w.Mp3Enc1, &Mp3Enc::Finished, &w, [&] { ++finished; });
    connect(&w.Mp3Play1, &Mp3Play::Finished, &w, [&] { ++finished; });
    encode ? h.startEncoding() : h.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT(finished == 1, 20000);
    QVERIFY(h.anyTimerActive());
    encode ? h.encodeMode() : h.decodeMode();
    QCOMPARE(w.List1->count(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(finished == 2 && !h.anyTimerActive(), 20000);
    QTest::qWait(3000);
    QCOMPARE(finished, 2);
    QVERIFY(!h.anyTimerActive());
    QVERIFY(encode ? w.encode1->isShown() : w.picDecode->isShown());
}

// A decoded MP3 is a 16-bit WAV of the stream's length, within one frame, playing the same tone.
void TestFrmDecoder::decodedWavHasTheLengthAndTone()
{
    Harness h;
    frmDecoder &w = h.window();
    h.decodeMode();
    h.addMp3(h.copy("tone1000_stereo_48000_cbr128.mp3"));
    h.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.decodingOver(), 20000);
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Complete"));
    const std::optional<Wav> wav = readWav(w.List2->item(0)->text());
    QVERIFY(wav);
    QCOMPARE(wav->rate, 48000);
    QCOMPARE(wav->channels, 2);
    QCOMPARE(wav->format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const auto frames = qint64(wav->left.size());
    QVERIFY2(std::abs(frames - 3 * 48000) <= 1152, qPrintable(QString::number(frames)));
    QVERIFY(std::abs(tone::frequency(wav->left, 48000, 48000, 96000) - 1000) < 2);
}

// A batch of a good file, one cut at half its length, one that is no MP3 and one whose output the user keeps: each
// row shows its own outcome after the batch, drawn beside its path and read out with it. The failed job's bar goes
// back to empty; the short job's stops where its sound ended.
void TestFrmDecoder::everyRowKeepsItsOutcome()
{
    Harness h;
    frmDecoder &w = h.window();
    const QStringList inputs{
        h.copy("short_a_440.mp3", QStringLiteral("good.mp3")), h.copy("cut_half_cbr.mp3", QStringLiteral("cut.mp3")),
        h.copy("random.mp3", QStringLiteral("bad.mp3")), h.copy("short_b_880.mp3", QStringLiteral("kept.mp3"))};
    const QByteArray kept("the user's own kept.wav");
    QVERIFY(writeFile(h.dir.filePath(QStringLiteral("kept.wav")), kept));
    h.decodeMode();
    for (const QString &input : inputs) {
        h.addMp3(input);
    }
    QList<int> barAtEnd;
    QList<int> frameAtEnd;
    connect(&w.Mp3Play1, &Mp3Play::Finished, &w, [&] {
        barAtEnd << twips::width(w.Picture2);
        frameAtEnd << twips::width(w.Picture1);
    });
    h.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT(h.decodingOver() && w.DecodeCursor == 4, 30000);

    const QList<JobOutcome> expected{JobOutcome::Complete, JobOutcome::Short, JobOutcome::Failed, JobOutcome::Skipped};
    QCOMPARE(outcomes(w), expected);
    QCOMPARE(h.messages->questions.size(), 1);
    QCOMPARE(w.lblComplete->text(), QStringLiteral("Skipped"));
    QCOMPARE(barAtEnd.size(), 3);
    QCOMPARE(barAtEnd[0], frameAtEnd[0]);
    QVERIFY2(barAtEnd[1] > frameAtEnd[1] / 4 && barAtEnd[1] < frameAtEnd[1] * 3 / 4,
             qPrintable(QString::number(barAtEnd[1])));
    QCOMPARE(barAtEnd[2], 15);
    const std::optional<Wav> cut = readWav(w.List2->item(1)->text());
    QVERIFY(cut);
    QVERIFY2(cut->left.size() > 3 * 44100 && cut->left.size() < 7 * 44100,
             qPrintable(QString::number(cut->left.size())));
    QVERIFY(!QFileInfo::exists(w.List2->item(2)->text()));
    QCOMPARE(contents(w.List2->item(3)->text()), kept);

    // What a user sees of each row: its outcome beside the path, and both read out together.
    w.List2->clearSelection();
    const QImage picture = w.List2->grab().toImage();
    const QStringList words{QStringLiteral("Complete"), QStringLiteral("Short"), QStringLiteral("Failed"),
                            QStringLiteral("Skipped")};
    for (int row = 0; row < w.List2->count(); ++row) {
        QListWidgetItem *item = w.List2->item(row);
        const QString &word = words[row];
        QCOMPARE(item->data(Qt::AccessibleTextRole).toString(), item->text() + QStringLiteral(": ") + word);
        QVERIFY(item->toolTip().endsWith(word));
        // The path is red on black; the outcome's light letters lie in the row's right quarter.
        const QRect place = w.List2->visualItemRect(item);
        bool drawn = false;
        for (int x = place.right() - place.width() / 4; x <= place.right() && !drawn; ++x) {
            for (int y = place.top(); y <= place.bottom() && !drawn; ++y) {
                drawn = QColor(picture.pixel(x, y)).green() > 120;
            }
        }
        QVERIFY2(drawn, qPrintable(word));
    }

    // The next batch starts with no outcomes but those of its own jobs.
    h.startDecoding();
    QCOMPARE(w.rowOutcome(1), JobOutcome::None);
    QCOMPARE(w.rowOutcome(3), JobOutcome::None);
    h.program->unloadDecoder();
}

void TestFrmDecoder::failedJobsLeaveNoFileAndTheBatchGoesOn_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("bad"); // how the first input is made
    QTest::newRow("WAV of noise") << true << "noise";
    QTest::newRow("empty WAV") << true << "empty";
    QTest::newRow("WAV in an unwritable folder") << true << "unwritable";
    QTest::newRow("WAV over an existing MP3") << true << "existing";
    QTest::newRow("empty MP3") << false << "empty";
    QTest::newRow("MP3 cut in its tag") << false << "truncated";
    QTest::newRow("MP3 in an unwritable folder") << false << "unwritable";
    QTest::newRow("MP3 over an existing WAV") << false << "existing";
}

// A job that cannot be done shows "Failed", leaves nothing under its output name (an earlier file there stays as
// it was) and no stray file beside it, and the batch goes on to the next job after the usual pause.
void TestFrmDecoder::failedJobsLeaveNoFileAndTheBatchGoesOn()
{
    QFETCH(bool, encode);
    QFETCH(QString, bad);
    Harness h;
    frmDecoder &w = h.window();
    const QString good = encode ? h.copy("tone440_stereo_44100_pcm16.wav") : h.copy("short_a_440.mp3");
    const QString in = encode ? QStringLiteral(".wav") : QStringLiteral(".mp3");
    const QString out = encode ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    QString input = h.dir.filePath(QStringLiteral("bad") + in);
    QByteArray kept;
    int descriptor = -1;
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (bad == QLatin1String("noise")) {
        QByteArray noise;
        for (int i = 0; i < 65536; ++i)
            noise.append(char((i * 7919 + 13) % 251));
        QVERIFY(write(input, noise));
    } else if (bad == QLatin1String("empty")) {
        QVERIFY(write(input, {}));
    } else if (bad == QLatin1String("truncated")) {
        input = h.copy("truncated_head.mp3", QStringLiteral("bad.mp3"));
    } else if (bad == QLatin1String("existing")) {
        // Noise as input, and a file already under the output name that a failed job must not touch.
        QVERIFY(write(input, QByteArray(4096, 'x')));
        kept = "an earlier file";
        QVERIFY(write(h.dir.filePath(QStringLiteral("bad") + out), kept));
    } else {
        // A good input whose folder no one may write in, root included: this process's own descriptor of it.
        descriptor = ::open(QFile::encodeName(good).constData(), O_RDONLY);
        QVERIFY(descriptor >= 0);
        input = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(descriptor);
    }
    const QStringList before = entries(h.dir.path());

    encode ? h.encodeMode() : h.decodeMode();
    encode ? h.addWav(input) : h.addMp3(input);
    encode ? h.addWav(good) : h.addMp3(good);
    const QString badOutput = w.List2->item(0)->text();
    QStringList statuses;
    QStringList labels;
    QList<int> bars;
    const auto finished = [&] {
        statuses << w.lblComplete->text();
        labels << w.Label1->text();
        bars << twips::width(w.Picture2);
    };
    connect(&w.Mp3Enc1, &Mp3Enc::Finished, &w, finished);
    connect(&w.Mp3Play1, &Mp3Play::Finished, &w, finished);
    // A file under the output name: the user lets the job replace it, and the failed job still leaves it.
    if (!kept.isEmpty()) {
        h.messages->answers.enqueue(MessageSeam::Answer::Yes);
    }
    encode ? h.startEncoding() : h.startDecoding();
    QCOMPARE(h.messages->questions.size(), kept.isEmpty() ? 0 : 1);
    QTRY_VERIFY_WITH_TIMEOUT(statuses.size() == 1, 20000);
    QCOMPARE(statuses.constFirst(), QStringLiteral("Failed"));
    QCOMPARE(w.rowOutcome(0), JobOutcome::Failed);
    // A failed job shows neither "100" nor a full bar.
    if (encode) {
        QCOMPARE(labels.constFirst(), QString());
    } else {
        QCOMPARE(bars.constFirst(), 15);
    }
    QVERIFY(h.anyTimerActive());
    QCOMPARE(entries(h.dir.path()), before);
    if (kept.isEmpty()) {
        QVERIFY(!QFileInfo::exists(badOutput));
    } else {
        QFile file(badOutput);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
    }

    QTRY_VERIFY_WITH_TIMEOUT(statuses.size() == 2 && (encode ? h.encodingOver() : h.decodingOver()), 20000);
    QCOMPARE(statuses.constLast(), QStringLiteral("Complete"));
    QCOMPARE(outcomes(w), QList<JobOutcome>({JobOutcome::Failed, JobOutcome::Complete}));
    QVERIFY(QFileInfo::exists(w.List2->item(1)->text()));
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

void TestFrmDecoder::closingMidJobLeavesNoFile_data()
{
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("how");
    QTest::newRow("close image, encoding") << true << "close image";
    QTest::newRow("close image, decoding") << false << "close image";
    QTest::newRow("Exit Encoder/Decoder") << true << "exit item";
    QTest::newRow("closed by the window system") << false << "window system";
    QTest::newRow("program ends") << true << "program ends";
}

// Unloading the window while a job runs stops the job at once: nothing appears under the output name, and no
// half-written file stays beside it.
void TestFrmDecoder::closingMidJobLeavesNoFile()
{
    QFETCH(bool, encode);
    QFETCH(QString, how);
    Harness h;
    frmDecoder &w = h.window();
    const QString input = encode ? writeLongWav(h.dir.filePath(QStringLiteral("long.wav")), 120)
                                 : h.copy("tone440_stereo_44100_cbr128_long.mp3", QStringLiteral("long.mp3"));
    QVERIFY(!input.isEmpty());
    const QString folder = h.dir.path();
    const QStringList before = entries(folder);
    encode ? h.encodeMode() : h.decodeMode();
    encode ? h.addWav(input) : h.addMp3(input);
    const QString output = w.List2->item(0)->text();
    bool progressed = false;
    connect(&w.Mp3Enc1, &Mp3Enc::Progress, &w, [&] { progressed = true; });
    connect(&w.Mp3Play1, &Mp3Play::Progress, &w, [&] { progressed = true; });
    encode ? h.startEncoding() : h.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT(progressed, 10000);
    QVERIFY(encode ? w.Mp3Enc1.IsRunning() : w.Mp3Play1.IsRunning());

    if (how == QLatin1String("close image")) {
        QTest::mouseClick(w.imgClose, Qt::LeftButton, {}, QPoint(3, 3));
    } else if (how == QLatin1String("exit item")) {
        h.program->toolsMenu().mnuExitDecoder->trigger();
    } else if (how == QLatin1String("window system")) {
        w.close();
    } else {
        h.program.reset();
    }
    if (h.program) {
        QTRY_VERIFY(!h.program->hasDecoder());
    }
    // Long enough for a job that ran on to write and rename its file.
    QTest::qWait(1500);
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(entries(folder), before);
}

// A right press on the surface opens the Tools menu; a left press drags the window. Presses on disabled buttons
// and on hidden pictures count as the surface's.
void TestFrmDecoder::surfaceDragsAndRightClickOpensTheToolsMenu()
{
    Harness h;
    frmDecoder &w = h.window();
    QMenu *menu = h.program->toolsMenu().mnuFile;
    bool opened = false;
    const QMetaObject::Connection shown = connect(menu, &QMenu::aboutToShow, menu, [&] {
        QTimer::singleShot(0, menu, [&] {
            opened = menu->isVisible();
            menu->close();
        });
    });
    QTest::mousePress(&w, Qt::RightButton, {}, Surface);
    QTest::mouseRelease(&w, Qt::RightButton, {}, Surface);
    disconnect(shown);
    QVERIFY(opened);

    w.move(20, 30);
    auto *drag = w.findChild<SurfaceDrag *>();
    QVERIFY(drag);
    QTest::mousePress(&w, Qt::LeftButton, {}, Surface);
    QVERIFY(drag->dragging());
    QTest::mouseMove(&w, Surface + QPoint(15, 25));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, Surface + QPoint(15, 25));
    QVERIFY(!drag->dragging());
    QCOMPARE(w.pos(), QPoint(35, 55));
}

// The minimise image minimises this window alone; the close image unloads it and leaves the Player as it was.
void TestFrmDecoder::minimiseAndClose()
{
    Harness h;
    frmDecoder &w = h.window();
    QVERIFY(!h.player().isVisible());
    QTest::mouseClick(w.Image1, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(w.isMinimized());
    w.showNormal();
    QTest::mouseClick(w.imgClose, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!h.program->hasDecoder());
    QVERIFY(!h.player().isVisible());
}

void TestFrmDecoder::layoutForTheDensity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("alternative");
    const QList<DecoderLayout::Place> designed = DecoderWindowLayout(true).places;
    const QList<DecoderLayout::Place> alternative = DecoderWindowLayout(false).places;
    QCOMPARE(designed.size(), alternative.size());
    for (qsizetype i = 0; i < designed.size(); ++i) {
        const DecoderLayout::Place &d = designed[i];
        const DecoderLayout::Place &a = alternative[i];
        QCOMPARE(a.name, d.name);
        QTest::newRow(qPrintable(d.name))
            << d.name << QRect(d.left, d.top, d.width, d.height) << QRect(a.left, a.top, a.width, a.height);
    }
}

// Off 96 dots per inch every element keeps its size in pixels at 12 twips a pixel, four fifths of the design; the
// title images sit at the places given for them; the texts shrink.
void TestFrmDecoder::layoutForTheDensity()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, alternative);
    if (name == QLatin1String("Image1") || name == QLatin1String("imgClose")) {
        QCOMPARE(alternative, QRect(name == QLatin1String("Image1") ? 4080 : 4310, 96, 144, 144));
    } else {
        QVERIFY(std::abs(alternative.x() - designed.x() * 4 / 5) <= 1);
        QVERIFY(std::abs(alternative.y() - designed.y() * 4 / 5) <= 1);
        QVERIFY(std::abs(alternative.width() - designed.width() * 4 / 5) <= 1);
        QVERIFY(std::abs(alternative.height() - designed.height() * 4 / 5) <= 1);
    }
    Harness h;
    frmDecoder &w = h.window();
    auto *element = w.findChild<QWidget *>(name);
    QVERIFY(element);
    const auto inPixels = [](const QRect &r) { return twips::rect(r.x(), r.y(), r.width(), r.height()); };
    QCOMPARE(element->geometry(), inPixels(IsDefaultDensity() ? designed : alternative));

    w.applyLayout(false);
    QCOMPARE(element->geometry(), inPixels(alternative));
    QCOMPARE(w.size(), QSize(twips::toPixels(4550), twips::toPixels(2890)));
    QCOMPARE(w.Combo1->font().pointSizeF(), 5.0);
    QCOMPARE(w.List1->font().pointSizeF(), 6.0);
    QCOMPARE(w.txtOutname->font().pointSizeF(), 6.0);

    w.applyLayout(true);
    QCOMPARE(element->geometry(), inPixels(designed));
    QCOMPARE(w.size(), QSize(379, 241));
    QCOMPARE(w.Combo2->font().pointSizeF(), 8.25);
}

void TestFrmDecoder::skinHasEveryPictureAtItsPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("place");
    const QStringList pictures{QStringLiteral("picMp3"),  QStringLiteral("picWav"),    QStringLiteral("encode1"),
                               QStringLiteral("encode2"), QStringLiteral("picDecode"), QStringLiteral("picDecode2"),
                               QStringLiteral("Image1"),  QStringLiteral("imgClose")};
    for (const DecoderLayout::Place &element : DecoderWindowLayout(true).places) {
        if (pictures.contains(element.name)) {
            QTest::newRow(qPrintable(element.name))
                << element.name
                << QRectF(element.left / 15.0, element.top / 15.0, element.width / 15.0, element.height / 15.0);
        }
    }
    QTest::newRow("background") << "background" << QRectF(0, 0, 379, 241);
}

// Each picture is drawn into its element's widget from the group's bounds, so the bounds must be the element's
// place, or the picture would be squeezed and miss the lit button beneath it.
void TestFrmDecoder::skinHasEveryPictureAtItsPlace()
{
    QFETCH(QString, name);
    QFETCH(QRectF, place);
    UseSkinResources();
    const QSvgRenderer skin(QStringLiteral(":/skin/decoder.svg"));
    QVERIFY(skin.isValid());
    QVERIFY(skin.elementExists(name));
    const QRectF bounds = skin.boundsOnElement(name);
    QVERIFY2(
        std::abs(bounds.left() - place.left()) < 1e-3 && std::abs(bounds.top() - place.top()) < 1e-3 &&
            std::abs(bounds.right() - place.right()) < 1e-3 && std::abs(bounds.bottom() - place.bottom()) < 1e-3,
        qPrintable(
            QStringLiteral("%1,%2 %3 x %4").arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
}

QTEST_MAIN(TestFrmDecoder)
#include "tst_frmdecoder.moc"
