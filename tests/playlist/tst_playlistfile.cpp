/*
 * Checks the playlist file code (the line splitter, the entry rule, ReadPL and WritePL) against
 * playlists written as real files. init gives each test function, and each of its data rows, a
 * fresh temporary folder, and writeFile puts the playlist bytes there. Read tests start from a
 * model that FillPlaying makes look busy, so a test can tell what a read replaces from what it
 * keeps. Write tests collect the user's messages in a RecordingMessages and usually read the saved
 * file back to check the round trip. Some tests switch on the playlist warning category so that
 * QTest::ignoreMessage can require a warning; cleanup resets those filter rules.
 */
#include "base/MessageSeam.h"
#include "core/FileName.h"
#include "playlist/LineSplitter.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistModel.h"
#include "playlist/PlaylistWriter.h"

#include "support/NamedByBytes.h"
#include "support/ProgramDoubles.h"

#include "SavedEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Pair = PlaylistModel::Pair;

// A model in the state a running player could be in, so that a read shows what it changes and what it keeps.
void FillPlaying(PlaylistModel &model)
{
    // Each value differs from a fresh model's: two rows, a reversed shuffle, PlayIndex 2,
    // ShuffleIndex 1 and shuffle mode on. read() checks that the indices and the mode survive a
    // read, and the failure tests check that both lists are emptied or kept.
    model.AddSong(QStringLiteral("/old/one.mp3"));
    model.AddSong(QStringLiteral("/old/two.mp3"));
    model.SetShuffledOrder({1, 0});
    model.PlayIndex = 2;
    model.ShuffleIndex = 1;
    model.ShuffleMode = true;
}

// Checks the two lists that FillPlaying filled and nothing else. It is used after a read that
// fails before it touches the model, so the old rows must still be there.
void VerifyPlaying(const PlaylistModel &model)
{
    QCOMPARE(model.paths(Pair::Normal), QStringList({"/old/one.mp3", "/old/two.mp3"}));
    QCOMPARE(model.names(Pair::Normal), QStringList({"one.mp3", "two.mp3"}));
    QCOMPARE(model.paths(Pair::Shuffled), QStringList({"/old/two.mp3", "/old/one.mp3"}));
}

// Feeds the pieces in order to one splitter and calls finish so that a last line without an end is
// still delivered. Latin-1 turns each byte into one character, so the expected lines can be
// written as plain ASCII strings.
QStringList SplitLines(const QList<QByteArrayView> &pieces)
{
    QStringList lines;
    LineSplitter splitter;
    const auto onLine = [&lines](QByteArrayView line) { lines << QString::fromLatin1(line); };
    for (QByteArrayView piece : pieces)
        splitter.feed(piece, onLine);
    splitter.finish(onLine);
    return lines;
}

// Counts the entries of /proc/self/fd, which exists only on Linux. readReleasesTheFile compares
// two such counts, so only the difference matters.
int OpenFileCount()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The most memory this process has held at once so far, in KiB.
long PeakResidentKiB()
{
    // On Linux ru_maxrss is the peak resident size in KiB. A peak never falls, so the difference
    // between a value taken before a call and one taken after is how far that call raised the
    // peak.
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Each path from SavedEntries is followed by CR LF, the form WritePL produces. For 2 entries that
// is two lines, and for 0 entries it is an empty array.
QByteArray SavedContent(int entries)
{
    QByteArray content;
    for (const QString &path : SavedEntries(entries))
        content += path.toUtf8() + "\r\n";
    return content;
}

// An unreadable file gives a marker text rather than an empty array. Without it, a missing file
// would match the empty content that the "in place, empty" row expects.
QByteArray ContentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The text as UTF-16 of the byte order, behind its byte order mark, as editors save "Unicode" text.
QByteArray Utf16(QStringView text, bool littleEndian)
{
    // The mark comes first, then each UTF-16 unit as two bytes in the chosen order: 'A' (0x0041)
    // becomes 0x41 0x00 little-endian or 0x00 0x41 big-endian. Iterating a QStringView yields code
    // units, so a character outside the BMP, such as the emoji in a PLS row, is written as its two
    // surrogates.
    QByteArray bytes(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// Makes one Song per path with Song::fromPath, in the order given, as WritePL takes them.
QList<Song> SongsOf(const QStringList &paths)
{
    QList<Song> songs;
    for (const QString &path : paths)
        songs << Song::fromPath(path);
    return songs;
}

} // namespace

class TestPlaylistFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playlistFolder_data();
    void playlistFolder();
    void entryRule_data();
    void entryRule();
    void lineEnds_data();
    void lineEnds();

    void read_data();
    void read();
    void readTakesAtMost32766Entries_data();
    void readTakesAtMost32766Entries();
    void readThatCannotOpenLeavesTheModel_data();
    void readThatCannotOpenLeavesTheModel();
    void readOfAFileWithoutLineEndsHoldsLittleMemory();
    void fileThatIsNoTextIsRefused_data();
    void fileThatIsNoTextIsRefused();
    void entryThatIsNotUtf8NamesTheFileOfItsBytes_data();
    void entryThatIsNotUtf8NamesTheFileOfItsBytes();
    void readThatFailsHalfWayPassesNothingOn_data();
    void readThatFailsHalfWayPassesNothingOn();
    void readReleasesTheFile();

    void writeRoundTrip();
    void saveKeepsEveryEntryInItsBytes();
    void lineThatCannotHoldAnEntry_data();
    void lineThatCannotHoldAnEntry();
    void writeReplacesAnOldFile();
    void writeFailureTellsTheUser();
    void writeThatCannotFitKeepsTheOldFile_data();
    void writeThatCannotFitKeepsTheOldFile();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);

    // Replaced in init before every test function and data row. Assigning a new one destroys the
    // old QTemporaryDir, which removes that folder and everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPlaylistFile::init()
{
    // QVERIFY fails the row at once if the temporary folder could not be made, before any test
    // writes into it.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestPlaylistFile::cleanup()
{
    // Tests that enable the playlist warning category leave the rule set, so each test starts
    // again from Qt's default rules.
    QLoggingCategory::setFilterRules(QString());
}

QString TestPlaylistFile::writeFile(const QString &name, const QByteArray &bytes)
{
    // Because this returns a QString, QVERIFY cannot be used here, since it returns without a
    // value. qFatal stops the whole program instead, so a test never reads a playlist that was
    // only partly written.
    const QString path = dir_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test playlist");
    return path;
}

void TestPlaylistFile::playlistFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // The folder is the path up to and including its last '/'. A backslash counts as part of the
    // name, and a path without '/' has no folder at all.
    QTest::newRow("file") << "/home/ann/Lists/rock.m3u"
                          << "/home/ann/Lists/";
    QTest::newRow("at the root") << "/rock.m3u"
                                 << "/";
    QTest::newRow("backslash is part of the name") << "/home/ann/a\\b.m3u"
                                                   << "/home/ann/";
    QTest::newRow("no folder") << "rock.m3u"
                               << "";
}

void TestPlaylistFile::playlistFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(PlaylistFolder(path), folder);
}

void TestPlaylistFile::entryRule_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("path");
    // The folder "/lists/" already ends in '/', and the rule joins it to a relative entry with one
    // more, which gives the "//" seen in every relative row. Backslashes become '/'. A leading
    // backslash or a drive letter makes the entry absolute, but one blank in front of the drive
    // letter keeps it relative, and an empty entry leaves just the folder plus '/'.
    QTest::newRow("relative") << "a.mp3"
                              << "/lists//a.mp3";
    QTest::newRow("relative, not ASCII") << "Café/ナ.mp3"
                                         << "/lists//Café/ナ.mp3";
    QTest::newRow("relative with Windows separators") << "Rock\\a.mp3"
                                                      << "/lists//Rock/a.mp3";
    QTest::newRow("absolute") << "/music/a.mp3"
                              << "/music/a.mp3";
    QTest::newRow("rooted Windows path") << "\\Music\\a.mp3"
                                         << "/Music/a.mp3";
    QTest::newRow("network path") << "\\\\server\\share\\a.mp3"
                                  << "//server/share/a.mp3";
    QTest::newRow("drive letter") << "C:\\Music\\a.mp3"
                                  << "C:/Music/a.mp3";
    QTest::newRow("blank before drive letter") << " C:\\a.mp3"
                                               << "/lists// C:/a.mp3";
    QTest::newRow("one character") << "a"
                                   << "/lists//a";
    QTest::newRow("empty") << ""
                           << "/lists//";
}

void TestPlaylistFile::entryRule()
{
    QFETCH(QString, entry);
    QFETCH(QString, path);
    // Every entry here is valid UTF-8, so the song keeps no raw entry bytes.
    // entryThatIsNotUtf8NamesTheFileOfItsBytes covers the case where it does.
    const Song song = EntrySong(entry.toUtf8(), QStringLiteral("/lists/"));
    QCOMPARE(song.path, path);
    QCOMPARE(song.name(), PlaylistModel::DisplayName(path));
    QVERIFY(song.entry.isEmpty());
}

void TestPlaylistFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList({"a", "b"});
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList({"a", "b"});
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList({"a", "b"});
    QTest::newRow("no end on the last line") << QByteArray("a\r\nb") << QStringList({"a", "b"});
    // Each CR, LF or CR LF ends one line, so empty lines are kept, and a trailing CR LF adds no
    // empty line after the last one.
    QTest::newRow("empty lines") << QByteArray("\r\n\n\ra\r\n\r\n") << QStringList({"", "", "", "a", ""});
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList({"a", "", "b"});
    QTest::newRow("nothing") << QByteArray() << QStringList();
}

void TestPlaylistFile::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // The same bytes are split three ways: whole, one byte per piece and two bytes per piece.
    // Every split must give the same lines.
    QCOMPARE(SplitLines({bytes}), lines);
    // A file arrives in pieces; a CR LF split between two pieces is still one line end.
    QList<QByteArrayView> single;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        single << QByteArrayView(bytes).sliced(i, 1);
    QCOMPARE(SplitLines(single), lines);
    QList<QByteArrayView> pairs;
    // The min keeps the last piece inside the array when the size is odd: 5 bytes give pieces of
    // 2, 2 and 1.
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        pairs << QByteArrayView(bytes).sliced(i, std::min<qsizetype>(2, bytes.size() - i));
    QCOMPARE(SplitLines(pairs), lines);
}

void TestPlaylistFile::read_data()
{
    // In expected paths "@" stands for the playlist's folder, which ends with "/".
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("paths");

    // Relative entries, with or without backslashes, land under the playlist's folder, while
    // entries that start with '/' or '\' are absolute.
    QTest::newRow("m3u relative and absolute")
        << "rock.m3u" << QByteArray("a.mp3\r\nRock\\b.mp3\r\n/music/c.mp3\r\n\\Music\\d.mp3\r\n")
        << QStringList({"@/a.mp3", "@/Rock/b.mp3", "/music/c.mp3", "/Music/d.mp3"});
    // Only leading spaces are dropped. Trailing spaces stay, and a leading tab stays too, so the
    // second entry no longer starts with '/' and becomes relative.
    QTest::newRow("m3u blanks") << "rock.m3u" << QByteArray("   /m/a.mp3  \r\n\t/m/b.mp3\r\n")
                                << QStringList({"/m/a.mp3  ", "@/\t/m/b.mp3"});
    // A line whose first character after leading spaces is '#' is a comment, and lines that are
    // empty or hold only blanks are skipped.
    QTest::newRow("extended m3u") << "x.m3u"
                                  << QByteArray("#EXTM3U\r\n#EXTINF:215,Artist - Title\r\n/m/a.mp3\r\n\r\n   \r\n"
                                                "  #EXTINF:-1,Other\r\nb.mp3\r\n")
                                  << QStringList({"/m/a.mp3", "@/b.mp3"});
    QTest::newRow("m3u LF only") << "x.m3u" << QByteArray("/m/a.mp3\n/m/b.mp3\n")
                                 << QStringList({"/m/a.mp3", "/m/b.mp3"});
    QTest::newRow("m3u CR only") << "x.m3u" << QByteArray("/m/a.mp3\r/m/b.mp3\r")
                                 << QStringList({"/m/a.mp3", "/m/b.mp3"});
    QTest::newRow("m3u CR LF, last line unended")
        << "x.m3u" << QByteArray("/m/a.mp3\r\n/m/b.mp3") << QStringList({"/m/a.mp3", "/m/b.mp3"});
    // The kind of playlist is chosen by how the name ends, whatever the letter case and even
    // without a dot: "rockm3u" reads as m3u.
    QTest::newRow("upper-case ending") << "ROCK.M3U" << QByteArray("/m/a.mp3\r\n") << QStringList({"/m/a.mp3"});
    QTest::newRow("ending without a dot") << "rockm3u" << QByteArray("/m/a.mp3\r\n") << QStringList({"/m/a.mp3"});
    QTest::newRow("Windows-1252") << "x.m3u" << QByteArray("/m/Caf\xe9 \x80 \x9f.mp3\r\n")
                                  << QStringList({QStringLiteral("/m/Café € Ÿ.mp3")});
    QTest::newRow("UTF-8") << "x.m3u" << QStringLiteral("/m/Björk – ナ.mp3\r\nÅ/b.mp3\r\n").toUtf8()
                           << QStringList({QStringLiteral("/m/Björk – ナ.mp3"), QStringLiteral("@/Å/b.mp3")});
    QTest::newRow("UTF-8 with byte order mark") << "x.m3u" << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n/m/\xC3\xA9.mp3\r\n")
                                                << QStringList({QStringLiteral("/m/é.mp3")});
    // Each entry is read on its own, and in it only the bytes that are no UTF-8 are read as Windows-1252: a list
    // that songs from here and from a Windows playlist were saved into reads back whole.
    QTest::newRow("UTF-8 beside Windows-1252")
        << "x.m3u" << QByteArray("/m/\xC3\xA9.mp3\r\n/m/\xE9.mp3\r\n/m/\xC3\xA9 \xE9 \x81.mp3\r\n")
        << QStringList({QStringLiteral("/m/é.mp3"), QStringLiteral("/m/é.mp3"), QStringLiteral("/m/é é \u0081.mp3")});
    QTest::newRow("UTF-16 little-endian")
        << "x.m3u" << Utf16(u"#EXTM3U\r\n/m/Björk – ナ.mp3\r\nÅ\\b.mp3\r\n", true)
        << QStringList({QStringLiteral("/m/Björk – ナ.mp3"), QStringLiteral("@/Å/b.mp3")});
    QTest::newRow("UTF-16 big-endian, PLS") << "x.pls" << Utf16(u"[playlist]\nFile1=/m/Björk.mp3\nFile2=🎵.mp3\n", false)
                                            << QStringList({QStringLiteral("/m/Björk.mp3"), QStringLiteral("@/🎵.mp3")});

    // PLS entries are taken in the order of the file, not by their numbers, so File3 comes before
    // File2. Everything after the first '=' is kept, further '=' signs and the trailing blank
    // included, and blanks before the key are dropped. Title, Length, NumberOfEntries and Version
    // lines add nothing.
    QTest::newRow("pls") << "list.pls"
                         << QByteArray("[playlist]\r\nFile1=/m/a.mp3\r\nTitle1=A\r\nLength1=215\r\n"
                                       "File3=b\\c.mp3\r\nFile2=/m/x=y.mp3\r\n   File4=/m/d.mp3 \r\n"
                                       "NumberOfEntries=4\r\nVersion=2\r\n")
                         << QStringList({"/m/a.mp3", "@/b/c.mp3", "/m/x=y.mp3", "/m/d.mp3 "});
    // Only the key spelled exactly "File" counts; every other letter case is ignored.
    QTest::newRow("pls other letter cases ignored")
        << "list.PLS" << QByteArray("file1=/m/a.mp3\r\nFILE2=/m/b.mp3\r\nFile3=/m/c.mp3\r\nFiLe4=/m/d.mp3\n")
        << QStringList({"/m/c.mp3"});
    // The blank after '=' stays in the entry, so the drive letter is not seen and the entry is
    // relative, as in entryRule.
    QTest::newRow("pls blank after =") << "list.pls" << QByteArray("File1= C:\\a.mp3\r\n")
                                       << QStringList({"@/ C:/a.mp3"});
    // Lines without '=' are skipped, while "File2=" is an empty entry and becomes the folder plus
    // '/'.
    QTest::newRow("pls lines without =") << "list.pls" << QByteArray("File1\r\nFilename.mp3\r\nFile2=\r\n")
                                         << QStringList({"@/"});
    // The ending says PLS, so plain lines are no entries; an unknown ending gives no entries
    // either. The read still succeeds, because read() requires ReadPL to return true for every
    // row.
    QTest::newRow("pls file of plain lines") << "list.pls" << QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n") << QStringList();
    QTest::newRow("another ending") << "list.txt" << QByteArray("/m/a.mp3\r\n") << QStringList();
    QTest::newRow("empty file") << "list.m3u" << QByteArray() << QStringList();

    // A line longer than 32 KiB is no entry; the lines around it are.
    const QByteArray longLine(40 * 1024, 'x');
    QTest::newRow("m3u line of 40 KiB among good lines")
        << "x.m3u" << QByteArray("/m/a.mp3\r\n/m/" + longLine + ".mp3\r\n/m/b.mp3\r\n")
        << QStringList({"/m/a.mp3", "/m/b.mp3"});
    QTest::newRow("m3u long last line without a line end")
        << "x.m3u" << QByteArray("/m/a.mp3\r\n" + longLine) << QStringList({"/m/a.mp3"});
    QTest::newRow("m3u long first line") << "x.m3u" << QByteArray(longLine + "\n/m/a.mp3\n")
                                         << QStringList({"/m/a.mp3"});
    QTest::newRow("pls entry of 40 KiB") << "x.pls" << QByteArray("File1=" + longLine + "\r\nFile2=/m/b.mp3\r\n")
                                         << QStringList({"/m/b.mp3"});
    // The limit counts the line's bytes without its end: 1 + 32767 = 32768 bytes is an entry, and
    // 32769 bytes is not.
    QTest::newRow("line of exactly 32 KiB is an entry")
        << "x.m3u" << QByteArray("/" + QByteArray(32 * 1024 - 1, 'y') + "\r\n")
        << QStringList({"/" + QString(32 * 1024 - 1, 'y')});
    QTest::newRow("line of one byte more is none")
        << "x.m3u" << QByteArray("/" + QByteArray(32 * 1024, 'y') + "\r\n") << QStringList();
    // The long line takes no part in the choice of the encoding.
    QTest::newRow("long line of bytes that are no UTF-8 in a UTF-8 file")
        << "x.m3u" << QByteArray("/m/\xC3\xA9.mp3\r\n" + QByteArray(40 * 1024, '\xFF') + "\r\n")
        << QStringList({QStringLiteral("/m/é.mp3")});
    // Tabs, vertical tabs, form feeds, Ctrl-Z and escapes are text that may stand in a name.
    QTest::newRow("control characters of text") << "x.m3u" << QByteArray("/m/a\tb\v\f\x1a\x1b.mp3\r\n")
                                                << QStringList({QStringLiteral("/m/a\tb\v\f\x1a\x1b.mp3")});
}

// ReadPL must succeed and replace only the normal order with exactly the expected paths, in that
// order.
void TestPlaylistFile::read()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, paths);
    const QString playlist = writeFile(name, bytes);
    const QString folder = dir_->path() + QLatin1Char('/');
    // "@" becomes the folder path plus '/', so "@/a.mp3" turns into "<folder>//a.mp3", the doubled
    // slash that the entry rule gives.
    for (QString &path : paths)
        path.replace(QLatin1Char('@'), folder);

    PlaylistModel model;
    FillPlaying(model);
    QVERIFY(ReadPL(playlist, model));
    QCOMPARE(model.paths(Pair::Normal), paths);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(model.songAt(Pair::Normal, i)->name(), PlaylistModel::DisplayName(paths.at(i)));
    // The reader fills the normal order; the positions and the mode are its caller's.
    QCOMPARE(model.count(Pair::Shuffled), 0);
    // Cast to qint16 because QCOMPARE needs both sides of the same type as these fields.
    QCOMPARE(model.PlayIndex, qint16(2));
    QCOMPARE(model.ShuffleIndex, qint16(1));
    QVERIFY(model.ShuffleMode);
}

void TestPlaylistFile::readTakesAtMost32766Entries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("lineFormat");
    // Each row writes 40000 entries. In the extended m3u and PLS rows, comment and Title lines
    // stand between them and must not count toward the limit.
    QTest::newRow("m3u") << "big.m3u"
                         << ""
                         << "/m/%1.mp3\r\n";
    QTest::newRow("extended m3u") << "big.m3u"
                                  << "#EXTM3U\r\n"
                                  << "#EXTINF:1,%1\r\n/m/%1.mp3\r\n";
    QTest::newRow("pls") << "big.pls"
                         << "[playlist]\r\n"
                         << "File%1=/m/%1.mp3\r\nTitle%1=%1\r\n";
}

void TestPlaylistFile::readTakesAtMost32766Entries()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, lineFormat);
    QByteArray bytes = before.toUtf8();
    for (int i = 0; i < 40000; ++i)
        bytes += lineFormat.arg(i).toUtf8();
    PlaylistModel model;
    QVERIFY(ReadPL(writeFile(name, bytes), model));
    // The first 32766 entries are kept in the order of the file, and the remaining ones are
    // dropped.
    QCOMPARE(model.count(Pair::Normal), 32766);
    QCOMPARE(model.SongPath(Pair::Normal, 0), QStringLiteral("/m/0.mp3"));
    QCOMPARE(model.SongPath(Pair::Normal, 32765), QStringLiteral("/m/32765.mp3"));
    // One more song still fits the list.
    model.AddSong(QStringLiteral("/m/extra.mp3"));
    // Together with the song added just before, 32767 rows equal MaxRows, so the reader stops one
    // row short of the model's limit.
    QCOMPARE(model.count(Pair::Normal), PlaylistModel::MaxRows);
    QCOMPARE(model.songAt(Pair::Normal, 32766)->name(), QStringLiteral("extra.mp3"));
}

void TestPlaylistFile::readThatCannotOpenLeavesTheModel_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing file") << "nothing"
                                  << "cannot open the playlist";
    QTest::newRow("folder") << "folder"
                            << "is no regular file";
    // Opened as a file, a pipe waits for a writer and a device may never end.
    QTest::newRow("named pipe") << "named pipe"
                                << "is no regular file";
    QTest::newRow("link to a device") << "link to /dev/zero"
                                      << "is no regular file";
}

void TestPlaylistFile::readThatCannotOpenLeavesTheModel()
{
    QFETCH(QString, make);
    QFETCH(QString, logged);
    // The path is the same in every row; "make" decides what, if anything, is put there before the
    // read.
    const QString path = dir_->filePath(QStringLiteral("missing.m3u"));
    if (make == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    if (make == QLatin1String("named pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (make == QLatin1String("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    PlaylistModel model;
    FillPlaying(model);
    // The warning category must be switched on for the warning to be logged; ignoreMessage then
    // fails the row if no warning matching "logged" appears.
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.playlist.warning=true"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    // A read that waited for the pipe's writer, or read the device on and on, would not come back: the alarm
    // then ends the test.
    alarm(20);
    // With the default action, SIGALRM ends the process, and alarm(0) cancels the timer once the
    // read has returned.
    const bool read = ReadPL(path, model);
    alarm(0);
    QVERIFY(!read);
    VerifyPlaying(model);
}

// A sparse file of 200 MB of zeros, one line without an end: the reader holds a piece of it at a time, and
// stops at its limit.
void TestPlaylistFile::readOfAFileWithoutLineEndsHoldsLittleMemory()
{
    const QString path = dir_->filePath(QStringLiteral("endless.m3u"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Resizing a new, empty file makes a sparse file of zero bytes that takes almost no disk
    // space. Its 200 MB form one line without any line end.
    QVERIFY(file.resize(qint64(200) * 1024 * 1024));
    file.close();

    PlaylistModel model;
    FillPlaying(model);
    const long before = PeakResidentKiB();
    // This read fails, and afterwards the model is empty rather than left as FillPlaying made it.
    QVERIFY(!ReadPL(path, model));
    const long grown = PeakResidentKiB() - before;
    // 16 * 1024 KiB is 16 MiB, far less than the 200 MB of the file.
    QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("the peak grew by %1 KiB").arg(grown)));
    QCOMPARE(model.count(Pair::Normal), 0);
}

void TestPlaylistFile::fileThatIsNoTextIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("picture") << "cover.m3u"
                             << QByteArrayLiteral("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\xff\xfe/\x01\n");
    // Without its byte order mark UTF-16 is bytes, every other one a NUL.
    QTest::newRow("UTF-16 without its mark") << "x.m3u" << Utf16(u"/m/a.mp3\r\n", true).sliced(2);
    // One NUL in the last entry refuses the whole file, good lines before it included.
    QTest::newRow("NUL after good lines")
        << "x.pls" << QByteArrayLiteral("[playlist]\r\nFile1=/m/a.mp3\r\nFile2=/m/b\x00.mp3\r\n");
    // Comment lines are checked as text too, even though their content is never used.
    QTest::newRow("control character in a comment") << "x.m3u" << QByteArray("#EXTM3U\x02\r\n/m/a.mp3\r\n");
    // This test program.
    QTest::newRow("program") << "program.m3u" << QByteArray();
}

// A file that is no text is refused as a file that cannot be read is: no garbage rows, the playlist left empty.
void TestPlaylistFile::fileThatIsNoTextIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QString path = dir_->filePath(name);
    if (bytes.isEmpty())
        QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), path));
    else
        path = writeFile(name, bytes);
    PlaylistModel model;
    FillPlaying(model);
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.playlist.warning=true"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is no text")));
    QVERIFY(!ReadPL(path, model));
    // Unlike a file that cannot be opened, which leaves the model as it was, a refused file
    // empties both lists.
    QCOMPARE(model.count(Pair::Normal), 0);
    QCOMPARE(model.count(Pair::Shuffled), 0);
}

void TestPlaylistFile::entryThatIsNotUtf8NamesTheFileOfItsBytes_data()
{
    QTest::addColumn<bool>("fileOfTheBytes");
    QTest::newRow("a file of those bytes") << true;
    QTest::newRow("no file of those bytes") << false;
}

// An entry that is no UTF-8 names the file of its very bytes when there is one (a name made here that is not
// UTF-8, which the list shows with U+FFFD); otherwise it is Windows-1252 text (a playlist made on Windows).
// Either way a save writes the entry's bytes back.
void TestPlaylistFile::entryThatIsNotUtf8NamesTheFileOfItsBytes()
{
    QFETCH(bool, fileOfTheBytes);
    const QByteArray folder = QFile::encodeName(dir_->path()) + '/';
    // One byte that is no UTF-8 next to a valid two-byte UTF-8 sequence, so the entry as a whole
    // is no UTF-8.
    const QByteArray entry = "Caf\xE9 \xC3\xA9.mp3";
    std::optional<NamedByBytes> file;
    if (fileOfTheBytes) {
        // NamedByBytes makes a file whose name is exactly those bytes, from the test's executable;
        // made() shows whether the file system accepted that name.
        file.emplace(QCoreApplication::applicationFilePath(), folder + entry);
        QVERIFY(file->made());
    }
    const QString playlist = writeFile(QStringLiteral("list.m3u"), entry + "\r\n");

    PlaylistModel model;
    QVERIFY(ReadPL(playlist, model));
    QCOMPARE(model.count(Pair::Normal), 1);
    const Song &song = model.songs().first();
    if (fileOfTheBytes) {
        // The path encodes back to the folder, an extra '/', and the entry's bytes, so no raw
        // entry needs to be kept.
        QCOMPARE(filename::encode(song.path), folder + '/' + entry);
        QCOMPARE(song.name(), QStringLiteral("Caf\uFFFD é.mp3"));
        QVERIFY(song.entry.isEmpty());
    } else {
        // Without such a file, the lone byte is read as Windows-1252 and the UTF-8 pair as UTF-8,
        // and the raw bytes are kept in entry.
        QCOMPARE(song.path, dir_->path() + QStringLiteral("//Café é.mp3"));
        QCOMPARE(song.name(), QStringLiteral("Café é.mp3"));
        QCOMPARE(song.entry, folder + '/' + entry);
    }
    // In both cases bytes() yields the same byte string, which is what a save writes back.
    QCOMPARE(song.bytes(), folder + '/' + entry);
}

void TestPlaylistFile::readThatFailsHalfWayPassesNothingOn_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("logged");
    // Good lines, then a sparse stretch that takes the file past the 64 MiB the reader reads, then more lines.
    QTest::newRow("past the reader's limit") << "long file"
                                             << "goes on past 67108864 bytes";
    // The memory of the reading process, a regular file of the system, cannot be read at its start.
    QTest::newRow("read error") << "link to /proc/self/mem"
                                << "could not be read to its end";
}

void TestPlaylistFile::readThatFailsHalfWayPassesNothingOn()
{
    QFETCH(QString, make);
    QFETCH(QString, logged);
    QString path = dir_->filePath(QStringLiteral("broken.m3u"));
    // Three lines, then a seek to 65 MiB that leaves a sparse gap of zeros, then one more line.
    // The limit is 64 MiB, the 67108864 bytes named in the warning.
    if (make == QLatin1String("long file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n") > 0);
        QVERIFY(file.seek(qint64(65) * 1024 * 1024));
        QVERIFY(file.write("\r\n/m/d.mp3\r\n") > 0);
    } else {
        // A symbolic link to the reading process's own memory, which the test's data row describes
        // as unreadable from its start.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    }
    PlaylistModel model;
    FillPlaying(model);
    QLoggingCategory::setFilterRules(QStringLiteral("velloro.playlist.warning=true"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    QVERIFY(!ReadPL(path, model));
    // Neither list holds part of the playlist.
    QCOMPARE(model.count(Pair::Normal), 0);
    QCOMPARE(model.count(Pair::Shuffled), 0);
}

void TestPlaylistFile::readReleasesTheFile()
{
    // An m3u that reads, a .txt file that reads but gives no entries, and a file that does not
    // exist, so a successful read, an empty read and a failed open are all covered.
    const QString m3u = writeFile(QStringLiteral("a.m3u"), "/m/a.mp3\r\n");
    const QString txt = writeFile(QStringLiteral("a.txt"), "/m/a.mp3\r\n");
    PlaylistModel model;
    const int before = OpenFileCount();
    QVERIFY(ReadPL(m3u, model));
    QVERIFY(ReadPL(txt, model));
    QVERIFY(!ReadPL(dir_->filePath(QStringLiteral("none.m3u")), model));
    QCOMPARE(OpenFileCount(), before);
}

void TestPlaylistFile::writeRoundTrip()
{
    // Non-ASCII text, a doubled slash and a trailing blank must all come back unchanged, since the
    // reader keeps trailing blanks and absolute paths as they stand.
    const QStringList paths = {QStringLiteral("/m/Björk – ナ.mp3"), QStringLiteral("/lists//Rock/a.mp3"),
                               QStringLiteral("/m/trailing blank.mp3 "), QStringLiteral("/m/Café.mp3")};
    const QString path = dir_->filePath(QStringLiteral("saved.m3u"));
    RecordingMessages messages;
    QVERIFY(WritePL(path, SongsOf(paths), messages));
    QVERIFY(messages.texts.isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each path is written as UTF-8 followed by CR LF, with no header line.
    QCOMPARE(file.readAll(), QByteArray("/m/Bj\xC3\xB6rk \xE2\x80\x93 \xE3\x83\x8A.mp3\r\n/lists//Rock/a.mp3\r\n"
                                        "/m/trailing blank.mp3 \r\n/m/Caf\xC3\xA9.mp3\r\n"));

    PlaylistModel model;
    QVERIFY(ReadPL(path, model));
    QCOMPARE(model.paths(Pair::Normal), paths);
}

// A playlist read with an entry in Windows-1252 and one with bytes that are no text is saved byte for byte as it
// was read, beside songs named in UTF-8 and by bytes that are no UTF-8; a song whose name holds a line break is
// left out with one message, and the rest is saved. A second load and save changes nothing.
void TestPlaylistFile::saveKeepsEveryEntryInItsBytes()
{
    // The first entry is read as Windows-1252. The second has no file of its bytes, so it is read
    // as Windows-1252 and shows as "ÿþ". The Windows path's quote bytes become curly quotes.
    const QByteArray read = "/m/Caf\xE9 del Mar.mp3\r\n"       // Windows-1252
                            "/m/\xFF\xFE name.mp3\r\n"         // bytes that are no UTF-8, no such file
                            "/m/Bj\xC3\xB6rk.mp3\r\n"          // UTF-8
                            "C:/Music/\x93quoted\x94.mp3\r\n"; // a Windows path
    const QString playlist = writeFile(QStringLiteral("read.m3u"), read);
    PlaylistModel model;
    QVERIFY(ReadPL(playlist, model));
    QCOMPARE(model.names(Pair::Normal),
             QStringList({QStringLiteral("Caf\u00E9 del Mar.mp3"), QStringLiteral("\u00FF\u00FE name.mp3"),
                          QStringLiteral("Bj\u00F6rk.mp3"), QStringLiteral("\u201Cquoted\u201D.mp3")}));
    const QByteArray notUtf8 = "/m/caf\xE9 \xFF.mp3";
    // The line break cannot be written and is the one song left out. The other two are saved as
    // the bytes that filename::encode gives and as UTF-8.
    model.AddSong(QStringLiteral("/m/two\nlines.mp3"));
    model.AddSong(filename::decode(notUtf8));
    model.AddSong(QStringLiteral("/m/\u00C7a va.mp3"));

    const QString saved = dir_->filePath(QStringLiteral("saved.m3u"));
    RecordingMessages messages;
    QVERIFY(WritePL(saved, model.songs(), messages));
    // The four lines that were read come back exactly as they were, followed by the two songs
    // added after them.
    const QByteArray expected = read + notUtf8 +
                                "\r\n/m/\xC3\x87"
                                "a va.mp3\r\n";
    QCOMPARE(ContentOf(saved), expected);
    QCOMPARE(messages.texts, QStringList({QStringLiteral(
                                 "1 song was left out of the saved playlist: a playlist line cannot hold its name.")}));

    PlaylistModel again;
    QVERIFY(ReadPL(saved, again));
    QCOMPARE(again.count(Pair::Normal), model.count(Pair::Normal) - 1);
    QVERIFY(WritePL(saved, again.songs(), messages));
    QCOMPARE(ContentOf(saved), expected);
    // The same RecordingMessages is used for the second save, so a size of 1 shows that the second
    // save reported nothing new.
    QCOMPARE(messages.texts.size(), 1);
}

void TestPlaylistFile::lineThatCannotHoldAnEntry_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");
    QTest::newRow("path") << QByteArray("/m/a.mp3") << true;
    QTest::newRow("Windows path") << QByteArray("C:/a.mp3") << true;
    QTest::newRow("bytes that are no UTF-8") << QByteArray("/m/\xFF\xFE") << true;
    QTest::newRow("tab and escape") << QByteArray("/m/a\tb\x1b.mp3") << true;
    // The longest line the reader accepts, so every line that WritePL writes can be read back.
    QTest::newRow("longest line read") << QByteArray("/" + QByteArray(32 * 1024 - 1, 'y')) << true;
    QTest::newRow("line feed") << QByteArray("/m/a\nb.mp3") << false;
    QTest::newRow("carriage return") << QByteArray("/m/a\rb.mp3") << false;
    QTest::newRow("other control character") << QByteArray("/m/a\x01.mp3") << false;
    // Read back, these would be comments, lose their blank, or lose the mark.
    QTest::newRow("leading #") << QByteArray("#:/a.mp3") << false;
    QTest::newRow("leading blank") << QByteArray(" :/a.mp3") << false;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF:/a.mp3") << false;
    // An empty name cannot be written, because read back it would be an empty line, which the
    // reader skips.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("longer than a line read") << QByteArray("/" + QByteArray(32 * 1024, 'y')) << false;
}

// What no line can hold is left out of a save, and one message counts it; each line that is written is read
// back as the same entry.
void TestPlaylistFile::lineThatCannotHoldAnEntry()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    QCOMPARE(FitsOnPlaylistLine(bytes), fits);
    // The song appears twice, so the message must count 2 and use the plural. The third song shows
    // that the save goes on past songs it leaves out.
    const QList<Song> songs = {Song::fromPath(filename::decode(bytes)), Song::fromPath(filename::decode(bytes)),
                               Song::fromPath(QStringLiteral("/m/kept.mp3"))};
    const QString path = dir_->filePath(QStringLiteral("saved.m3u"));
    RecordingMessages messages;
    QVERIFY(WritePL(path, songs, messages));
    PlaylistModel model;
    QVERIFY(ReadPL(path, model));
    if (fits) {
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(model.count(Pair::Normal), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(model.songs().at(i).bytes(), songs.at(i).bytes());
    } else {
        QCOMPARE(messages.texts, QStringList({QStringLiteral(
                                     "2 songs were left out of the saved playlist: a playlist line cannot hold their "
                                     "names.")}));
        QCOMPARE(model.paths(Pair::Normal), QStringList({QStringLiteral("/m/kept.mp3")}));
    }
}

void TestPlaylistFile::writeReplacesAnOldFile()
{
    // The old file has a .pls name and PLS content; WritePL replaces all of it with plain lines.
    const QString path = writeFile(QStringLiteral("old.pls"), "[playlist]\r\nFile1=/m/a.mp3\r\nFile2=/m/b.mp3\r\n");
    RecordingMessages messages;
    QVERIFY(WritePL(path, SongsOf({QStringLiteral("/m/c.mp3")}), messages));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("/m/c.mp3\r\n"));
    file.close();

    // An empty list still succeeds, gives a file of zero bytes and produces no message.
    QVERIFY(WritePL(path, {}, messages));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 0);
    QVERIFY(messages.texts.isEmpty());
}

void TestPlaylistFile::writeFailureTellsTheUser()
{
    // A path below a regular file cannot be created, whatever rights the test runs with.
    const QString blocker = writeFile(QStringLiteral("plain"), "x");
    const QString path = blocker + QStringLiteral("/list.m3u");
    RecordingMessages messages;
    // Of a save that fails, only the failure is told.
    QVERIFY(!WritePL(path, SongsOf({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/line\nbreak.mp3")}), messages));
    QCOMPARE(messages.texts, QStringList({QStringLiteral("Unable to write Playlist!")}));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file that blocked the path still holds its single byte.
    QCOMPARE(file.readAll(), QByteArray("x"));
}

void TestPlaylistFile::writeThatCannotFitKeepsTheOldFile_data()
{
    // The old playlist is 20 entries (about 1.4 KB); the largest file the saving process may write is set by
    // the kernel's file size limit, 0 for none.
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("largest");
    QTest::addColumn<bool>("written");
    // With a limit of 4096 bytes, 100 entries do not fit, while 40 do, as do 2 entries and 0
    // entries.
    QTest::newRow("beside the old file, fits") << false << 100 << 0 << true;
    QTest::newRow("beside the old file, too big") << false << 100 << 4096 << false;
    QTest::newRow("in place, longer, fits") << true << 100 << 0 << true;
    QTest::newRow("in place, shorter, fits") << true << 2 << 0 << true;
    QTest::newRow("in place, fits under the limit") << true << 40 << 4096 << true;
    QTest::newRow("in place, too big") << true << 100 << 4096 << false;
    QTest::newRow("in place, empty") << true << 0 << 4096 << true;
}

// "In place" is a folder in which the saving process may not make a file, holding a playlist it may write.
void TestPlaylistFile::writeThatCannotFitKeepsTheOldFile()
{
    QFETCH(bool, inPlace);
    QFETCH(int, entries);
    QFETCH(int, largest);
    QFETCH(bool, written);
    // Run as root, the saving process becomes nobody, who must reach the test's folder.
    if (geteuid() == 0) {
        QDir above(dir_->path());
        while (above.cdUp()) {
            if (!(QFileInfo(above.path()).permissions() & QFileDevice::ExeOther))
                QSKIP("the test folder lies in a folder that an unprivileged user cannot enter");
        }
    }
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Only the owner may create files in the test's folder, so a helper running as another user
    // cannot write a temporary file there.
    QVERIFY(QFile::setPermissions(dir_->path(), readable | QFileDevice::WriteOwner));
    const QString folder = dir_->filePath(QStringLiteral("lists"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/list.m3u");
    const QByteArray old = SavedContent(20).replace("/music/", "/old/");
    QCOMPARE(writeFile(QStringLiteral("lists/list.m3u"), old), path);
    // The old playlist may be written by everyone, so in place the helper can still rewrite the
    // file itself.
    QVERIFY(QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther | writable));
    // In place, no one may create a file in "lists", so the file can only be written in place;
    // otherwise everyone may create files there.
    QVERIFY(QFile::setPermissions(folder, inPlace ? readable : readable | writable));

    QProcess helper;
    // The helper gets the playlist's path, the number of entries to save and the size limit, where
    // 0 means no limit.
    helper.start(QStringLiteral(SAVE_HELPER), {path, QString::number(entries), QString::number(largest)});
    QVERIFY(helper.waitForFinished(60000));
    // The owner's write permission on "lists" is restored before any check can fail, so
    // QTemporaryDir can still remove the folder.
    QVERIFY(QFile::setPermissions(folder, readable | QFileDevice::WriteOwner));
    if (helper.exitCode() == 77)
        QSKIP("the saving process cannot give up the rights of root, or cannot set a file size limit");
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);

    const QByteArray shown = helper.readAllStandardOutput();
    if (written) {
        QCOMPARE(helper.exitCode(), 0);
        // On success the helper prints nothing and the file holds exactly the new entries, even
        // when that is shorter than the old content.
        QCOMPARE(shown, QByteArray());
        QCOMPARE(ContentOf(path), SavedContent(entries));
    } else {
        QCOMPARE(helper.exitCode(), 1);
        QCOMPARE(shown, QByteArray("Unable to write Playlist!\n"));
        // When the new playlist does not fit, the old content survives byte for byte.
        QCOMPARE(ContentOf(path), old);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("list.m3u")}));
}

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestPlaylistFile)
#include "tst_playlistfile.moc"
