// The encoder/decoder window's rules as plain functions: output names, the bit-rate and sample-rate choices, the
// percentage and the decoding bar, and which files under output names the window's jobs made.

#include "codec/JobProgress.h"
#include "codec/OutputName.h"
#include "codec/OutputRecord.h"
#include "codec/RateChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Lets std::optional<qint32> serve as a test data column, so that addColumn and QFETCH accept it.
Q_DECLARE_METATYPE(std::optional<qint32>)

class TestCodecRules : public QObject
{
    Q_OBJECT

private slots:
    void outputName_data();
    void outputName();
    void sameFile();
    void outputsTheJobsMade();
    void bitRate_data();
    void bitRate();
    void sampleRate_data();
    void sampleRate();
    void percent_data();
    void percent();
    void decodingBar();
};

// The extension is everything from the last dot of the file name, in any letter case, and it is
// replaced by the given one, which carries its own dot. For example, "a.b.c.wav" keeps "a.b.c" and
// gains ".mp3".
void TestCodecRules::outputName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("output");
    QTest::newRow("wav") << "/music/song.wav"
                         << ".mp3"
                         << "/music/song.mp3";
    QTest::newRow("mp3") << "/music/song.mp3"
                         << ".wav"
                         << "/music/song.wav";
    QTest::newRow("upper-case extension") << "/music/Song.WAV"
                                          << ".mp3"
                                          << "/music/Song.mp3";
    QTest::newRow("last dot of the name") << "/music/a.b.c.wav"
                                          << ".mp3"
                                          << "/music/a.b.c.mp3";
    // The dot of a folder never counts: a name without a dot keeps its whole name.
    QTest::newRow("folder with a dot") << "/a.b/song"
                                       << ".mp3"
                                       << "/a.b/song.mp3";
    QTest::newRow("no dot at all") << "/music/song"
                                   << ".wav"
                                   << "/music/song.wav";
    // The bare dot is dropped with the empty extension, giving "song.mp3" and not "song..mp3".
    QTest::newRow("name ends in a dot") << "/music/song."
                                        << ".mp3"
                                        << "/music/song.mp3";
    QTest::newRow("no folder") << "song.wav"
                               << ".mp3"
                               << "song.mp3";
    // An input of the other kind gives an output equal to itself; the window refuses it.
    QTest::newRow("output equal to input") << "/music/song.mp3"
                                           << ".mp3"
                                           << "/music/song.mp3";
}

void TestCodecRules::outputName()
{
    QFETCH(QString, input);
    QFETCH(QString, extension);
    QFETCH(QString, output);
    QCOMPARE(OutputName(input, extension), output);
}

// The paths are compared as the file they resolve to: "/./" and a symbolic link both lead to the
// same file, and a name with nothing behind it is another file.
void TestCodecRules::sameFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("song.mp3"));
    QFile make(file);
    QVERIFY(make.open(QIODevice::WriteOnly));
    make.close();
    const QString link = dir.filePath(QStringLiteral("link.mp3"));
    QVERIFY(QFile::link(file, link));

    QVERIFY(IsSameFile(file, file));
    QVERIFY(IsSameFile(file, dir.path() + QStringLiteral("/./song.mp3")));
    // A link to the input is the input.
    QVERIFY(IsSameFile(link, file));
    QVERIFY(!IsSameFile(file, dir.filePath(QStringLiteral("song.wav"))));
    // Letter case makes another file here.
    QVERIFY(!IsSameFile(file, dir.filePath(QStringLiteral("Song.mp3"))));
}

// Only the file a job made from the same input, as the job left it, is the job's own; anything else under the name
// is another's: the user's file, the output of another input, a file changed or replaced since, a link.
void TestCodecRules::outputsTheJobsMade()
{
    using Claim = OutputRecord::Claim;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("song.wav"));
    const QString output = dir.filePath(QStringLiteral("song.mp3"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    OutputRecord record;
    // An empty path is Free, and so is a path where a directory stands.
    QCOMPARE(record.claimOn(input, output), Claim::Free);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
    QCOMPARE(record.claimOn(input, dir.filePath(QStringLiteral("folder.mp3"))), Claim::Free);

    QVERIFY(write(output, "the user's"));
    // A file that no job noted belongs to another.
    QCOMPARE(record.claimOn(input, output), Claim::Another);
    QVERIFY(write(output, "made by a job"));
    // Noted after the job wrote the file, so the record holds it as the job left it. The input is
    // matched as a file, so a "/./" path matches, but "song.WAV" does not.
    record.noteMade(input, output);
    QCOMPARE(record.claimOn(input, output), Claim::Own);
    QCOMPARE(record.claimOn(dir.path() + QStringLiteral("/./song.wav"), output), Claim::Own);
    QCOMPARE(record.claimOn(dir.filePath(QStringLiteral("song.WAV")), output), Claim::Another);

    QVERIFY(write(output, "changed by the user since"));
    // The content changed after the note, so the file is no longer the job's own; it is noted
    // again for the next step.
    QCOMPARE(record.claimOn(input, output), Claim::Another);
    record.noteMade(input, output);
    // Another file of the same size put in its place.
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QFile::copy(output, other));
    QVERIFY(QFile::remove(output));
    QVERIFY(QFile::rename(other, output));
    // A same-size file put in its place still counts as another's, so equal size alone never makes
    // a file the job's own.
    QCOMPARE(record.claimOn(input, output), Claim::Another);

    record.noteMade(input, output);
    const QString link = dir.filePath(QStringLiteral("link.mp3"));
    QVERIFY(QFile::link(output, link));
    // The output is noted again, and the record is then asked about a link to it; a link counts as
    // another's, not the job's own.
    QCOMPARE(record.claimOn(input, link), Claim::Another);
}

void TestCodecRules::bitRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("bitRate");
    // An exact item text maps to its rate in bits per second: "128 kbps" gives 128000.
    QTest::newRow("128 kbps") << "128 kbps" << std::optional<qint32>(128000);
    QTest::newRow("112 kbps") << "112 kbps" << std::optional<qint32>(112000);
    QTest::newRow("96 kbps") << "96 kbps" << std::optional<qint32>(96000);
    QTest::newRow("64 kbps") << "64 kbps" << std::optional<qint32>(64000);
    QTest::newRow("56 kbps") << "56 kbps" << std::optional<qint32>(56000);
    QTest::newRow("32 kbps") << "32 kbps" << std::optional<qint32>(32000);
    // The text shown when nothing is selected still yields 128000, whereas a typed number, another
    // letter case or an empty text yields no rate.
    QTest::newRow("nothing selected") << "128 (kbps)" << std::optional<qint32>(128000);
    QTest::newRow("typed number") << "192" << std::optional<qint32>();
    QTest::newRow("other letter case") << "96 KBPS" << std::optional<qint32>();
    QTest::newRow("empty") << "" << std::optional<qint32>();
}

void TestCodecRules::bitRate()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, bitRate);
    // The selected index is found among the listed items; bitRateFor receives both that index and
    // the text.
    const int selected = ratechoice::selectedItem(ratechoice::bitRateItems(), text);
    QCOMPARE(ratechoice::bitRateFor(selected, text), bitRate);
}

void TestCodecRules::sampleRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("sampleRate");
    // The items give their value in hertz as written ("44100 kHz" gives 44100); "default", the
    // text shown when nothing is selected, and a typed number all give no rate.
    QTest::newRow("default") << "default" << std::optional<qint32>();
    QTest::newRow("32000 kHz") << "32000 kHz" << std::optional<qint32>(32000);
    QTest::newRow("44100 kHz") << "44100 kHz" << std::optional<qint32>(44100);
    QTest::newRow("48000 kHz") << "48000 kHz" << std::optional<qint32>(48000);
    QTest::newRow("nothing selected") << "default  (kHz)" << std::optional<qint32>();
    QTest::newRow("typed number") << "22050" << std::optional<qint32>();
}

void TestCodecRules::sampleRate()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, sampleRate);
    QCOMPARE(ratechoice::sampleRateFor(ratechoice::selectedItem(ratechoice::sampleRateItems(), text)), sampleRate);
}

void TestCodecRules::percent_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("percent");
    // position / total in percent, rounded half to even: 1/8 is 12.5 and gives 12, and 3/8 is 37.5
    // and gives 38.
    QTest::newRow("start") << qint64(0) << qint64(16950) << qint64(0);
    QTest::newRow("end") << qint64(16950) << qint64(16950) << qint64(100);
    QTest::newRow("below a half") << qint64(1) << qint64(3) << qint64(33);
    QTest::newRow("above a half") << qint64(2) << qint64(3) << qint64(67);
    // Halves go to the even neighbour.
    QTest::newRow("12.5 to 12") << qint64(1) << qint64(8) << qint64(12);
    QTest::newRow("37.5 to 38") << qint64(3) << qint64(8) << qint64(38);
    QTest::newRow("0.5 to 0") << qint64(1) << qint64(200) << qint64(0);
    QTest::newRow("1.5 to 2") << qint64(3) << qint64(200) << qint64(2);
    // No cap above 100 (3/2 gives 150), and a zero total gives 0 rather than a division by zero.
    QTest::newRow("past the total") << qint64(3) << qint64(2) << qint64(150);
    QTest::newRow("no total") << qint64(5) << qint64(0) << qint64(0);
}

void TestCodecRules::percent()
{
    QFETCH(qint64, position);
    QFETCH(qint64, total);
    QFETCH(qint64, percent);
    QCOMPARE(jobprogress::percent(position, total), percent);
    // The text form is the same number followed by " %".
    QCOMPARE(jobprogress::percentText(position, total), QString::number(percent) + QStringLiteral(" %"));
}

// One twip per ten units, cut down; "Decoding" until the bar is within 100 twips of its frame.
void TestCodecRules::decodingBar()
{
    // 16950 / 10 = 1695; 19 gives 1 and 9 gives 0, because the fraction is cut off.
    QCOMPARE(jobprogress::barTwips(16950), 1695);
    QCOMPARE(jobprogress::barTwips(19), 1);
    QCOMPARE(jobprogress::barTwips(9), 0);
    // With a frame of 1695, a bar of 1595 is exactly 100 twips short and still shows "Decoding",
    // while 1596 does not.
    QVERIFY(jobprogress::showsDecoding(1595, 1695));
    QVERIFY(!jobprogress::showsDecoding(1596, 1695));
    QVERIFY(jobprogress::showsDecoding(0, 1695));
}

QTEST_GUILESS_MAIN(TestCodecRules)
#include "tst_codecrules.moc"
