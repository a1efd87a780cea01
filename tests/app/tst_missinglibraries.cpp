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
    QVERIFY(fixtures::writeToneWav(input, 1));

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
