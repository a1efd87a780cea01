// The rules behind the desktop integration, as plain values: which outside files become songs or playlists, and
// what the media-player interface reports and asks.

#include "app/MprisValues.h"
#include "core/FileName.h"
#include "playlist/OutsideFiles.h"
#include "support/NamedByBytes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <limits>

#include <sys/stat.h>

using outsidefiles::Step;

// Every slot here checks plain functions on values and real files: no window is shown and no
// player is started.
class DesktopValues : public QObject
{
    Q_OBJECT

private slots:
    // The rows tie the check to the end of the name, in any case and with no dot needed: "listm3u"
    // counts, while "a.m3u8" ends in "m3u8" and does not.
    void playlistKind_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("playlist");
        QTest::newRow("m3u") << "/m/a.m3u" << true;
        QTest::newRow("upper PLS") << "/m/a.PLS" << true;
        QTest::newRow("no dot") << "/m/listm3u" << true;
        QTest::newRow("mp3") << "/m/a.mp3" << false;
        QTest::newRow("m3u8") << "/m/a.m3u8" << false;
    }
    void playlistKind()
    {
        QFETCH(QString, path);
        QFETCH(bool, playlist);
        QCOMPARE(outsidefiles::IsPlaylistFile(path), playlist);
    }

    // Order kept, folders as the panel lists them (sorted, pattern, hidden files out), neighbouring songs in
    // one step, a playlist a step of its own, anything else left out.
    void sortsInOrder()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QVERIFY(d.mkpath(QStringLiteral("album/sub")));
        // The files are left empty, because only their names and places decide the sort.
        for (const char *name : {"z.mp3", "album/B.MP3", "album/a.mp3", "album/.hidden.mp3", "album/notes.txt",
                                 "album/sub/deep.mp3", "list.pls", "cover.jpg", "y.mp3"}) {
            QFile file(d.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString album = d.filePath(QStringLiteral("album"));
        // Among the inputs, "cover.jpg" is not a song and "missing.mp3" does not exist, so neither
        // may show up in any step; the folder stands for its own songs.
        const QList<Step> steps = outsidefiles::SortOutsideFiles(
            {d.filePath(QStringLiteral("z.mp3")), album, d.filePath(QStringLiteral("cover.jpg")),
             d.filePath(QStringLiteral("missing.mp3")), d.filePath(QStringLiteral("list.pls")),
             d.filePath(QStringLiteral("y.mp3"))});
        // "z.mp3" and the album's songs merge into one step because they come next to each other.
        // "a.mp3" comes before "B.MP3", so the sort ignores case. ".hidden.mp3", "notes.txt" and
        // "sub/deep.mp3" are missing, so the folder is not walked into. "y.mp3" comes after the
        // playlist and starts a new step.
        const QList<Step> expected{
            {Step::Kind::Songs,
             {d.filePath(QStringLiteral("z.mp3")), album + QStringLiteral("/a.mp3"), album + QStringLiteral("/B.MP3")}},
            {Step::Kind::Playlist, {d.filePath(QStringLiteral("list.pls"))}},
            {Step::Kind::Songs, {d.filePath(QStringLiteral("y.mp3"))}},
        };
        QCOMPARE(steps.size(), expected.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i].paths, expected[i].paths);
            QVERIFY(steps[i].kind == expected[i].kind);
        }
        // Input with nothing playable gives no steps at all, not one empty step.
        QVERIFY(outsidefiles::SortOutsideFiles({d.filePath(QStringLiteral("cover.jpg"))}).isEmpty());
    }

    void localPath_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path");
        // Relative arguments resolve against the base that localPath passes, with ".." removed:
        // "/home/ann" + "songs/../a b.mp3" gives "/home/ann/a b.mp3".
        QTest::newRow("relative") << "songs/../a b.mp3"
                                  << "/home/ann/a b.mp3";
        QTest::newRow("absolute") << "/m/a.mp3"
                                  << "/m/a.mp3";
        QTest::newRow("file url") << "file:///m/a%20b.mp3"
                                  << "/m/a b.mp3";
        // An empty result marks an argument that is not a local file.
        QTest::newRow("web url") << "https://example.org/a.mp3"
                                 << "";
        // "ab:" is not read as a URL scheme here; the name stays relative.
        QTest::newRow("colon in a name") << "ab:c.mp3"
                                         << "/home/ann/ab:c.mp3";
        QTest::newRow("file url in UTF-8") << "file:///m/caf%C3%A9.mp3"
                                           << "/m/café.mp3";
        // The escapes are the name's bytes, UTF-8 or not.
        QTest::newRow("file url of bytes that are no UTF-8")
            << "file:///m/caf%E9%20%FF.mp3" << QStringLiteral("/m/caf\xDCE9 \xDCFF.mp3");
    }
    void localPath()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QCOMPARE(outsidefiles::LocalPath(argument, QStringLiteral("/home/ann")), path);
    }

    // A path sent as a file URL (over the session bus, by a second start) comes back as the very same bytes.
    void fileUrlKeepsTheBytes()
    {
        for (const QByteArray &bytes :
             {QByteArray("/m/a b.mp3"), QByteArray("/m/caf\xC3\xA9 #1%?.mp3"), QByteArray("/m/caf\xE9 \xFF\xFE.mp3")}) {
            const QString url = outsidefiles::FileUrl(filename::decode(bytes));
            // Latin-1 and UTF-8 only agree when every character is below 0x80, so the URL has to
            // be pure ASCII, with every other byte percent-escaped.
            QVERIFY2(QByteArrayView(url.toUtf8()).isValidUtf8() && url.toLatin1() == url.toUtf8(), qPrintable(url));
            // The base "/elsewhere" must play no part, since the URL carries an absolute path.
            QCOMPARE(filename::encode(outsidefiles::LocalPath(url, QStringLiteral("/elsewhere"))), bytes);
            QCOMPARE(filename::encode(outsidefiles::LocalFile(QUrl(url))), bytes);
        }
    }

    // A folder and songs whose names are not UTF-8 are found by their bytes, in the panel's order.
    void sortsNamesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xE9";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        // Locals are destroyed in reverse order, so this rmdir runs after first and second are
        // gone and before dir cleans up.
        const auto removeFolder = qScopeGuard([&folder] { ::rmdir(folder.constData()); });
        const QString song = dir.filePath(QStringLiteral("song"));
        QFile file(song);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both entries are named by raw bytes inside the non-UTF-8 folder, and the first also
        // holds the byte FF.
        const NamedByBytes first(song, folder + "/a\xFF.mp3");
        const NamedByBytes second(song, folder + "/b.mp3");
        QVERIFY(first.made() && second.made());
        const QList<Step> steps = outsidefiles::SortOutsideFiles({filename::decode(folder)});
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps[0].paths, QStringList({first.path(), second.path()}));
        // A non-UTF-8 song passed on its own is kept. If the result were empty, value(0) would
        // give an empty step, so the compare fails instead of reading past the end.
        QCOMPARE(outsidefiles::SortOutsideFiles({first.path()}).value(0).paths, QStringList({first.path()}));
    }

    void title()
    {
        QCOMPARE(mpris::TrackTitle(QStringLiteral(" Tone One "), QStringLiteral("/m/x.mp3")),
                 QStringLiteral("Tone One"));
        // A title that is only spaces falls back to the file's name, extension included.
        QCOMPARE(mpris::TrackTitle(QStringLiteral("   "), QStringLiteral("/m/x y.mp3")), QStringLiteral("x y.mp3"));
    }

    void volume()
    {
        // A fraction maps to whole percent: 0.474 gives 47.
        QCOMPARE(mpris::EngineVolume(0.474), 47);
        QCOMPARE(mpris::EngineVolume(1.7), 100);
        // Values below zero, and NaN, go to 0, just as values above 1 stop at 100.
        QCOMPARE(mpris::EngineVolume(-0.2), 0);
        QCOMPARE(mpris::EngineVolume(std::numeric_limits<double>::quiet_NaN()), 0);
        QCOMPARE(mpris::VolumeFraction(50), 0.5);
    }

    void seek()
    {
        QCOMPARE(mpris::SeekUnits(9'000'000), 10'000); // 9 s in 0.9 ms units
        // A negative offset gives no units at all.
        QCOMPARE(mpris::SeekUnits(-5), 0);
        // 5 s minus 9 s would be -4 s, so the target is clamped to the start.
        QCOMPARE(mpris::SeekTarget(5'000'000, -9'000'000, 60'000'000), std::optional<qint64>(0));
        QCOMPARE(mpris::SeekTarget(5'000'000, 10'000'000, 60'000'000), std::optional<qint64>(15'000'000));
        // 5 s plus 55.000001 s lands past the 60 s length, so there is no seek at all.
        QCOMPARE(mpris::SeekTarget(5'000'000, 55'000'001, 60'000'000), std::nullopt);
        // The largest offset must also give no seek, instead of wrapping around in the sum.
        QCOMPARE(mpris::SeekTarget(5'000'000, std::numeric_limits<qint64>::max(), 60'000'000), std::nullopt);
    }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(DesktopValues)
#include "tst_desktopvalues.moc"
