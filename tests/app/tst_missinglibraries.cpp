// A component library that cannot be loaded, as in an installation that lacks it: this test runs with files that
// are no libraries first on the library path, under the names of the MP3 decoder, the sound server's client, the
// encoder and the WAV library. Each library that the program runs into is told once in the run, naming the
// package that brings it, and the program goes on with what does not need it.

#include "AppHarness.h"

#include "base/SkinImage.h"
#include "codec/frmDecoder.h"
#include "components/MSound.h"
#include "playback/Transport.h"
#include "playlist/PlaylistFile.h"
#include "playlist/frmPlaylist.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QListWidget>
#include <QRadioButton>

namespace
{

QStringList mentioning(const QStringList &texts, const QString &word)
{
    return texts.filter(word);
}

// A second of 16-bit stereo silence as a WAV file.
bool writeWav(const QString &path)
{
    constexpr quint32 Rate = 44100;
    constexpr quint32 Bytes = Rate * 4;
    QByteArray data("RIFF");
    const auto add32 = [&data](quint32 value) { data.append(reinterpret_cast<const char *>(&value), 4); };
    const auto add16 = [&data](quint16 value) { data.append(reinterpret_cast<const char *>(&value), 2); };
    add32(36 + Bytes);
    data += "WAVEfmt ";
    add32(16);
    add16(1);
    add16(2);
    add32(Rate);
    add32(Rate * 4);
    add16(4);
    add16(16);
    data += "data";
    add32(Bytes);
    data += QByteArray(Bytes, '\0');
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestMissingLibraries : public QObject
{
    Q_OBJECT

private slots:
    void decoderMissingIsToldOnceAndTheRestWorks();
    void wavLibraryMissingFailsTheConversionWithOneMessage();
};

void TestMissingLibraries::decoderMissingIsToldOnceAndTheRestWorks()
{
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    QVERIFY(h.messages->texts.isEmpty());

    const QStringList songs = {fixtures::path(QStringLiteral("short_a_440.mp3")),
                               fixtures::path(QStringLiteral("short_b_880.mp3"))};
    for (const QString &song : songs)
        h.program->playlist().AddSong(song);
    h.program->playlistWindow().Playit();
    QTRY_COMPARE(h.messages->texts.size(), 1);
    const QString told = h.messages->texts.first();
    QVERIFY2(told.contains(QStringLiteral("libmpg123.so.0")) && told.contains(QStringLiteral("libmpg123-0")),
             qPrintable(told));

    // Every later song meets the same missing library, and nothing more is said.
    MSound &engine = h.program->transport().engine();
    QVERIFY(!engine.OpenFile(songs.at(1)));
    QCoreApplication::processEvents();
    QCOMPARE(h.messages->texts.size(), 1);

    // The program goes on: the playlist takes songs and is saved and read back, settings are kept.
    h.program->playlist().AddSong(fixtures::path(QStringLiteral("tone440_stereo_44100_vbr.mp3")));
    const QList<Song> listed = h.program->playlist().songs();
    QCOMPARE(listed.size(), 3);
    const QString saved = h.dir.filePath(QStringLiteral("kept.m3u"));
    QVERIFY(WritePL(saved, listed, h.program->messages()));
    PlaylistModel reread;
    QVERIFY(ReadPL(saved, reread));
    QCOMPARE(reread.paths(PlaylistModel::Pair::Normal), h.program->playlist().paths(PlaylistModel::Pair::Normal));
    h.store(QStringLiteral("String Value2"), saved);
    QCOMPARE(h.stored(QStringLiteral("String Value2")), saved);
    QCOMPARE(h.messages->texts.size(), 1);
}

void TestMissingLibraries::wavLibraryMissingFailsTheConversionWithOneMessage()
{
    AppHarness h;
    h.store(QStringLiteral("Check"), QStringLiteral("True"));
    h.start();
    const QString input = h.dir.filePath(QStringLiteral("take.wav"));
    QVERIFY(writeWav(input));

    frmDecoder &decoder = h.program->decoder();
    decoder.show();
    QTest::mouseClick(decoder.Option1, Qt::LeftButton, {}, QPoint(6, 6));
    for (int job = 0; job < 2; ++job) {
        h.chooser->answers.enqueue(input);
        click(decoder.picWav);
        click(decoder.encode1);
        QTRY_VERIFY(!mentioning(h.messages->texts, QStringLiteral("libsndfile1")).isEmpty());
        QTRY_VERIFY(!decoder.Mp3Enc1.IsRunning());
    }
    QCoreApplication::processEvents();
    // The WAV library, told once for both jobs; the decoder's, if an earlier test told it, is not told again.
    QCOMPARE(mentioning(h.messages->texts, QStringLiteral("libsndfile1")).size(), 1);
    QCOMPARE(mentioning(h.messages->texts, QStringLiteral("libmpg123-0")).size(), 0);
    QVERIFY2(h.messages->texts.first().contains(QStringLiteral("libsndfile.so.1")),
             qPrintable(h.messages->texts.first()));
    QVERIFY(!QFileInfo::exists(h.dir.filePath(QStringLiteral("take.mp3"))));
    QVERIFY(decoder.isVisible());
}

QTEST_MAIN(TestMissingLibraries)
#include "tst_missinglibraries.moc"
