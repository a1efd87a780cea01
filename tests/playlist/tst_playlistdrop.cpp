// Files and folders dropped on the playlist window from a file manager, delivered as Qt's drag-and-drop events
// with real files: songs and folders are added in the order given, a playlist is loaded and plays (on a fake
// output, at the pace of a clock the test steps).

#include "app/Program.h"
#include "base/SkinImage.h"
#include "playback/Player.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmPlaylist.h"
#include "support/Fixtures.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace std::chrono_literals;

namespace
{

struct Harness : TestProgram {
    Harness() : TestProgram({0.5f}, std::nullopt, Sound::Fake)
    {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    frmPlaylist &window() { return program->playlistWindow(); }

    // Sends a file manager's drag over the window and, when the window takes it, the drop. Returns whether
    // the window took the drag.
    bool drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(window().width() / 2, window().height() / 3);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &drop);
        return drop.isAccepted();
    }

    // A copy of a fixture under this test's folder.
    QString copy(const char *fixture, const QString &as)
    {
        const QString target = dir.filePath(as);
        QDir().mkpath(QFileInfo(target).path());
        return QFile::copy(fixtures::path(QString::fromLatin1(fixture)), target) ? target : QString();
    }
};

QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths) {
        list.append(QUrl::fromLocalFile(path));
    }
    return list;
}

const char *const SongFixture = "short_a_440.mp3";

} // namespace

class PlaylistDropTest : public QObject
{
    Q_OBJECT

private slots:
    // Songs and a folder after the songs already listed, in the order given; nothing starts or stops.
    void addsInOrder()
    {
        Harness h;
        h.model().AddSong(QStringLiteral("/earlier/first.mp3"));
        const QString one = h.copy(SongFixture, QStringLiteral("one.mp3"));
        const QString b = h.copy(SongFixture, QStringLiteral("album/b.mp3"));
        const QString a = h.copy(SongFixture, QStringLiteral("album/A.mp3"));
        QVERIFY(!h.copy(SongFixture, QStringLiteral("album/notes.txt")).isEmpty());
        const QString two = h.copy(SongFixture, QStringLiteral("two.MP3"));
        const QString album = h.dir.filePath(QStringLiteral("album"));

        QVERIFY(h.drop(urls({one, album, two})));
        QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal),
                 QStringList({QStringLiteral("/earlier/first.mp3"), one, a, b, two}));
        QCOMPARE(h.model().names(PlaylistModel::Pair::Normal),
                 QStringList({QStringLiteral("first.mp3"), QStringLiteral("one.mp3"), QStringLiteral("A.mp3"),
                              QStringLiteral("b.mp3"), QStringLiteral("two.MP3")}));
        QVERIFY(h.program->transport().CurrentFile.isEmpty());
        QVERIFY(h.player().playKey->isShown());
    }

    // A dropped playlist replaces the list as Load Playlist does and its first song plays.
    void loadsPlaylist()
    {
        Harness h;
        h.model().AddSong(QStringLiteral("/earlier/first.mp3"));
        const QString song = h.copy(SongFixture, QStringLiteral("songs/x.mp3"));
        const QString list =
            h.writePlaylist({QStringLiteral("songs/x.mp3"), QStringLiteral("songs/x.mp3")}, QStringLiteral("list.M3U"));
        QVERIFY(h.drop(urls({list})));
        QCOMPARE(h.program->PlaylistFile, list);
        QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 2);
        QCOMPARE(h.model().names(PlaylistModel::Pair::Normal).first(), QStringLiteral("x.mp3"));
        QCOMPARE(QFileInfo(h.program->transport().CurrentFile).canonicalFilePath(),
                 QFileInfo(song).canonicalFilePath());
        QVERIFY(!h.player().playKey->isShown());
        QCOMPARE(h.model().PlayIndex, 1);
        QVERIFY(h.playOn(200ms));
        QVERIFY(h.player().transport().engine().SongPosition() > 100);
        QVERIFY(h.sound->server.summary().soundingFrames > 0);
    }

    // What holds no local song is refused at the drag already, and the list stays.
    void refuses_data()
    {
        QTest::addColumn<QList<QUrl>>("dropped");
        QTest::newRow("web address") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.mp3"))};
        QTest::newRow("no urls") << QList<QUrl>{};
    }
    void refuses()
    {
        QFETCH(QList<QUrl>, dropped);
        Harness h;
        QVERIFY(!h.drop(dropped));
        QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    }

    // A local file of another kind is taken by the window but adds nothing.
    void otherFilesAddNothing()
    {
        Harness h;
        const QString text = h.copy(SongFixture, QStringLiteral("notes.txt"));
        QVERIFY(h.drop(urls({text, h.dir.filePath(QStringLiteral("gone.mp3"))})));
        QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 0);
    }
};

QTEST_MAIN(PlaylistDropTest)
#include "tst_playlistdrop.moc"
