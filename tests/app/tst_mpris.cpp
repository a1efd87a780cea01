// The program as a media player on the session bus of the test desktop, driven from outside the way a desktop
// drives it: playerctl for the transport, the song's metadata, its position and the volume; dbus-send for Raise
// and Quit; and a second start of the real program that hands its file to this one. The engine plays on the fake
// sound, so that a song moves on only when the test steps its clock.

#include "AppHarness.h"

#include "app/Mpris.h"
#include "app/OpenWith.h"
#include "app/SingleInstance.h"
#include "app/TrayMessage.h"
#include "base/SkinImage.h"
#include "components/MSound.h"
#include "core/FileName.h"
#include "playback/Transport.h"
#include "shade/Shade.h"
#include "support/DesktopRig.h"
#include "support/Fixtures.h"
#include "support/NamedByBytes.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>

using namespace std::chrono_literals;

namespace
{

// Runs a client to its end while this program goes on answering the bus. Returns its output, trimmed.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode) {
        *exitCode = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString playerctl(const QStringList &arguments)
{
    return run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=velloro")} + arguments);
}

QString metadata(const QString &key)
{
    return playerctl({QStringLiteral("metadata"), key});
}

bool callRoot(const QString &method)
{
    int code = -1;
    run(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
         QStringLiteral("--dest=") + MprisService::ServiceName, MprisService::ObjectPath,
         QStringLiteral("org.mpris.MediaPlayer2.") + method},
        &code);
    return code == 0;
}

QString fixture(const char *name)
{
    return fixtures::path(QString::fromLatin1(name));
}

const char *const LongSong = "tone440_stereo_44100_cbr128_60s.mp3"; // no tag: the title is the file name
const char *const TaggedSong = "tagged_id3v2.mp3";                  // "Tone Two" by "Velloro Tests" on "Fixtures"
const char *const ThirdSong = "tone1000_stereo_48000_cbr128.mp3";

// The running program as main starts it: the player on the bus, and the name that later starts hand over to. Its
// engine plays on the fake sound.
struct BusHarness : AppHarness {
    BusHarness() : AppHarness(true, Sound::Fake) {}

    MprisService mpris{*program};
    SingleInstance instance;

    void start()
    {
        store(QStringLiteral("Check"), QStringLiteral("True"));
        AppHarness::start();
        const QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "no session bus on the test desktop");
        QVERIFY(mpris.registerOn(bus));
        QCOMPARE(instance.claim(bus, {}), SingleInstance::Outcome::First);
        instance.serve([this](const QStringList &paths) {
            if (!paths.isEmpty()) {
                OpenFromOutside(*program, paths);
            }
            player().TrayMessage(tray::LeftDoubleClick);
        });
    }

    QString status() { return playerctl({QStringLiteral("status")}); }
};

// Starts the built program a second time, on this bus, with its own settings file.
int secondStart(BusHarness &h, const QStringList &arguments, const QString &program = QStringLiteral(VELLORO_PROGRAM))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELLORO_SETTINGS"), h.dir.filePath(QStringLiteral("second.reg")));
    int code = -1;
    run(program, arguments, &code, environment);
    return code;
}

// The same with one argument of exactly these bytes, as a shell hands over a name that is not UTF-8 (an argument
// given as text would be spelled in UTF-8): the shell's printf makes it from octal escapes.
int secondStartWithBytes(BusHarness &h, const QByteArray &argument)
{
    QString escaped;
    for (const char byte : argument)
        escaped += QStringLiteral("\\0%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    return secondStart(h,
                       {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf %b \"$1\")\""),
                        QStringLiteral(VELLORO_PROGRAM), escaped},
                       QStringLiteral("/bin/sh"));
}

// Another client of the bus: records the playback states and metadata changes that PropertiesChanged announces.
class StatusWatcher : public QObject
{
    Q_OBJECT

public:
    QStringList statuses;
    int metadataChanges = 0;
    // The song lengths the metadata changes carried, in microseconds.
    QList<qlonglong> lengths;

    bool listen()
    {
        connection_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
        return connection_.connect(
            MprisService::ServiceName, MprisService::ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this, SLOT(changed(QString, QVariantMap, QStringList)));
    }
    ~StatusWatcher() override { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

private slots:
    void changed(const QString &interface, const QVariantMap &properties, const QStringList &)
    {
        if (interface != QLatin1String("org.mpris.MediaPlayer2.Player")) {
            return;
        }
        const QString status = properties.value(QStringLiteral("PlaybackStatus")).toString();
        if (!status.isEmpty() && (statuses.isEmpty() || statuses.last() != status)) {
            statuses.append(status);
        }
        if (properties.contains(QStringLiteral("Metadata"))) {
            ++metadataChanges;
            const auto metadata = qdbus_cast<QVariantMap>(properties.value(QStringLiteral("Metadata")));
            if (metadata.contains(QStringLiteral("mpris:length"))) {
                lengths.append(metadata.value(QStringLiteral("mpris:length")).toLongLong());
            }
        }
    }

private:
    QDBusConnection connection_{QString()};
};

} // namespace

class MprisTest : public QObject
{
    Q_OBJECT

private slots:
    // play, position, seek, pause, resume, next, volume and stop through playerctl, each leaving both windows as
    // the Player's own buttons would, and every change announced to the other clients of the bus.
    void transport()
    {
        BusHarness h;
        h.start();
        for (const char *song : {LongSong, TaggedSong, ThirdSong}) {
            h.model().AddSong(fixture(song));
        }
        Player &player = h.player();
        Shade &shade = h.program->shade();
        QCOMPARE(h.status(), QStringLiteral("Stopped"));

        // What PropertiesChanged announces, as another client on the bus receives it.
        StatusWatcher watcher;
        QVERIFY(watcher.listen());

        playerctl({QStringLiteral("play")});
        QTRY_COMPARE(h.status(), QStringLiteral("Playing"));
        QCOMPARE(h.program->transport().CurrentFile, fixture(LongSong));
        QVERIFY(!player.playKey->isShown() && player.pauseKey->isShown() && player.stopKey->isShown());
        QVERIFY(!shade.PlayS->isShown() && shade.PauseS->isShown() && shade.StopS->isShown());

        QCOMPARE(metadata(QStringLiteral("xesam:title")), QString::fromLatin1(LongSong));
        QCOMPARE(metadata(QStringLiteral("xesam:url")), QUrl::fromLocalFile(fixture(LongSong)).toString());
        const qlonglong length = metadata(QStringLiteral("mpris:length")).toLongLong();
        QVERIFY2(qAbs(length - 60'000'000) < 200'000, qPrintable(QString::number(length)));

        QVERIFY(h.playOn(600ms));
        QTRY_VERIFY_WITH_TIMEOUT(playerctl({QStringLiteral("position")}).toDouble() > 0.5, 10000);
        playerctl({QStringLiteral("position"), QStringLiteral("30")});
        QTRY_VERIFY(player.transport().engine().SongPosition() >= 29'500);
        const double at = playerctl({QStringLiteral("position")}).toDouble();
        QVERIFY2(at >= 29.5 && at < 40, qPrintable(QString::number(at)));
        playerctl({QStringLiteral("position"), QStringLiteral("10-")}); // a relative seek back
        QTRY_VERIFY(player.transport().engine().SongPosition() < 25'000);

        playerctl({QStringLiteral("pause")});
        QTRY_COMPARE(h.status(), QStringLiteral("Paused"));
        QVERIFY(player.resumeKey->isShown() && !player.pauseKey->isShown());
        QVERIFY(shade.PauseS2->isShown() && !shade.PauseS->isShown());
        playerctl({QStringLiteral("play")});
        QTRY_COMPARE(h.status(), QStringLiteral("Playing"));
        QVERIFY(player.pauseKey->isShown() && !player.resumeKey->isShown());

        playerctl({QStringLiteral("next")});
        QTRY_COMPARE(h.program->transport().CurrentFile, fixture(TaggedSong));
        QTRY_COMPARE(metadata(QStringLiteral("xesam:title")), QStringLiteral("Tone Two"));
        QCOMPARE(metadata(QStringLiteral("xesam:artist")), QStringLiteral("Velloro Tests"));
        QCOMPARE(metadata(QStringLiteral("xesam:album")), QStringLiteral("Fixtures"));
        QCOMPARE(h.model().PlayIndex, 2);

        playerctl({QStringLiteral("volume"), QStringLiteral("0.3")});
        QTRY_COMPARE(player.transport().engine().VolumeRight(), 30);
        QCOMPARE(player.transport().engine().VolumeLeft(), 30);
        QCOMPARE(player.volumeReadout->text(), QStringLiteral("6"));
        QCOMPARE(h.program->transport().SavedVolume, 30);
        QCOMPARE(playerctl({QStringLiteral("volume")}).toDouble(), 0.3);

        playerctl({QStringLiteral("stop")});
        QTRY_COMPARE(h.status(), QStringLiteral("Stopped"));
        QVERIFY(!player.stopKey->isShown() && player.playKey->isShown() && player.resumeKey->isShown());
        QVERIFY(!shade.StopS->isShown() && shade.PlayS->isShown());
        QVERIFY(!player.volumeUpKey->isEnabled());

        QTRY_COMPARE(watcher.statuses.join(QLatin1Char(' ')), QStringLiteral("Playing Paused Playing Stopped"));
        QVERIFY(watcher.metadataChanges >= 2); // the first song and the next one
    }

    // A song whose header overstates its length (its header says 10 s, its frames hold about 5): the desktop is
    // told the header's length when the song starts and the counted length again as soon as the count is in.
    void lengthFollowsTheCount()
    {
        BusHarness h;
        h.start();
        h.model().AddSong(fixture("cut_half_cbr.mp3"));
        StatusWatcher watcher;
        QVERIFY(watcher.listen());
        const MSound &engine = h.program->transport().engine();
        QSignalSpy counted(&engine, &MSound::SongLengthChanged);

        playerctl({QStringLiteral("play")});
        QTRY_COMPARE(h.status(), QStringLiteral("Playing"));
        QTRY_COMPARE_WITH_TIMEOUT(counted.count(), 1, 5000);
        const qlonglong exact = qlonglong(engine.SongLength()) * 1000;
        QVERIFY2(exact > 3'000'000 && exact < 7'000'000, qPrintable(QString::number(exact)));
        QTRY_VERIFY(!watcher.lengths.isEmpty() && watcher.lengths.last() == exact);
        QCOMPARE(watcher.lengths.first(), qlonglong(10'000'000));
        QCOMPARE(metadata(QStringLiteral("mpris:length")).toLongLong(), exact);
        playerctl({QStringLiteral("stop")});
        QTRY_COMPARE(h.status(), QStringLiteral("Stopped"));
    }

    // Raise brings the Player back as the tray's double click does; Quit ends the program as "Exit Velloro"
    // does, saving the playlist file.
    void raiseAndQuit()
    {
        BusHarness h;
        h.start();
        h.program->PlaylistFile = h.writePlaylist({fixture(ThirdSong)});
        h.player().showMinimized();
        QTRY_VERIFY(h.player().isMinimized());
        QVERIFY(callRoot(QStringLiteral("Raise")));
        QTRY_VERIFY(!h.player().isMinimized());
        QVERIFY(callRoot(QStringLiteral("Quit")));
        QTRY_COMPARE(h.ends, 1);
        QCOMPARE(h.stored(QStringLiteral("String Value2")), h.program->PlaylistFile);
    }

    // A second start hands its file to this program and ends: the song is added and plays. Without files it
    // only brings this program's Player forward.
    void secondStartHandsOver()
    {
        BusHarness h;
        h.start();
        h.model().AddSong(fixture(LongSong));
        QCOMPARE(secondStart(h, {fixture(ThirdSong)}), 0);
        QTRY_COMPARE(h.program->transport().CurrentFile, fixture(ThirdSong));
        QCOMPARE(h.model().paths(PlaylistModel::Pair::Normal), QStringList({fixture(LongSong), fixture(ThirdSong)}));
        QTRY_COMPARE(h.status(), QStringLiteral("Playing"));
        QTRY_COMPARE(metadata(QStringLiteral("xesam:title")), QString::fromLatin1(ThirdSong));

        h.player().showMinimized();
        QTRY_VERIFY(h.player().isMinimized());
        QCOMPARE(secondStart(h, {}), 0);
        QTRY_VERIFY(!h.player().isMinimized());
        QCOMPARE(h.model().count(PlaylistModel::Pair::Normal), 2);
        QCOMPARE(h.program->transport().CurrentFile, fixture(ThirdSong));
    }

    // A file whose name is not UTF-8, named on the command line of a second start, is handed over whole: the song
    // is added by its very bytes and plays.
    void secondStartHandsOverANameThatIsNotUtf8()
    {
        BusHarness h;
        h.start();
        const QByteArray name = QFile::encodeName(h.dir.path()) + "/caf\xE9 \xFF.mp3";
        const NamedByBytes song(fixture(ThirdSong), name);
        QVERIFY(song.made());
        QCOMPARE(secondStartWithBytes(h, name), 0);
        QTRY_COMPARE(h.program->transport().CurrentFile, song.path());
        QCOMPARE(filename::encode(h.model().SongPath(PlaylistModel::Pair::Normal, 0)), name);
        QTRY_COMPARE(h.status(), QStringLiteral("Playing"));
        QVERIFY(h.playOn(200ms));
        QVERIFY(h.player().transport().engine().SongPosition() > 100);
        playerctl({QStringLiteral("stop")});
        QTRY_COMPARE(h.status(), QStringLiteral("Stopped"));
    }
};

VELLORO_DESKTOP_MAIN(MprisTest)
#include "tst_mpris.moc"
