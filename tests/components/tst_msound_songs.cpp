// The playback engine's song properties, its refusal of files it cannot play, its behaviour with nothing open
// and the scheduling of its thread. Songs that play here play at volume 0, so that nothing reaches a recording
// that another test may be making.

#include "components/MSound.h"
#include "components/Mp3Decoder.h"
#include "support/Fixtures.h"
#include "support/PulseRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{

// The descriptors of this process that are open on the file at `path` (links followed). The count of all
// descriptors would not do: the engine's connection to the sound server opens its own when the engine's thread
// gets to it.
int descriptorsOn(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    return count;
}

// Kernel thread ids of the engine's decoding threads, found by their name.
QList<pid_t> engineThreads()
{
    QList<pid_t> found;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "MSound")
            found.append(pid_t(task.toInt()));
    }
    return found;
}

// The one decoding thread of the one engine alive. A thread that was replaced may linger in the kernel's list
// for a moment after it was joined, so this waits for it to go.
pid_t engineThread()
{
    QList<pid_t> threads = engineThreads();
    for (int attempt = 0; attempt < 100 && threads.size() != 1; ++attempt) {
        QTest::qWait(10);
        threads = engineThreads();
    }
    return threads.size() == 1 ? threads.first() : 0;
}

int niceOf(pid_t tid)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(tid));
    return errno == 0 ? nice : 99;
}

// Takes CAP_SYS_NICE out of this thread's effective capabilities (and the nice limit down to 0) for its
// lifetime, so that raising a thread's priority is refused as it is for an ordinary user.
class NoRightToRaise
{
public:
    NoRightToRaise()
    {
        getrlimit(RLIMIT_NICE, &limit_);
        rlimit none = limit_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NICE, &none);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
        changed_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~NoRightToRaise()
    {
        if (changed_)
            syscall(SYS_capset, &header_, saved_);
        setrlimit(RLIMIT_NICE, &limit_);
    }

private:
    rlimit limit_{};
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

bool mayRaisePriority()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (setpriority(PRIO_PROCESS, 0, nice - 1) != 0)
        return false;
    setpriority(PRIO_PROCESS, 0, nice);
    return true;
}

} // namespace

class TestMSoundSongs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tagsAreRead_data();
    void tagsAreRead();
    void vbrLengthIsExact_data();
    void vbrLengthIsExact();
    void cutFileLengthIsWhatPlays_data();
    void cutFileLengthIsWhatPlays();
    void badInputIsRefusedAndTheEngineGoesOn_data();
    void badInputIsRefusedAndTheEngineGoesOn();
    void nothingOpenIsHarmless();
    void priorityReachesTheDecodingThread_data();
    void priorityReachesTheDecodingThread();
    void refusedRaiseLeavesTheThreadAtNormal();

private:
    PulseRecorder pacer_;
    // Things that are not songs under song names: a named pipe and a link to a device.
    QTemporaryDir odd_;
};

void TestMSoundSongs::initTestCase()
{
    // Nothing is measured from this recording: it only keeps a null sink rendering in small steps, so that each
    // song starts at once instead of after the idle sink's next long block.
    QVERIFY2(pacer_.start(), qPrintable(pacer_.errorString()));
    QVERIFY(odd_.isValid());
    QCOMPARE(::mkfifo(QFile::encodeName(odd_.filePath(QStringLiteral("pipe.mp3"))).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), odd_.filePath(QStringLiteral("device.mp3"))));
}

void TestMSoundSongs::tagsAreRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hasTag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("year");
    QTest::newRow("ID3v1") << "tagged_id3v1.mp3" << true << "Tone One"
                           << "Velloro Tests"
                           << "Fixtures"
                           << "2024";
    QTest::newRow("ID3v2.4") << "tagged_id3v2.mp3" << true << "Tone Two"
                             << "Velloro Tests"
                             << "Fixtures"
                             << "2025";
    QTest::newRow("non-ASCII") << "tagged_unicode.mp3" << true << QString::fromUtf8("Ünïcødé Tône – 日本語")
                               << QString::fromUtf8("Ørsted Ñandú") << QString::fromUtf8("Café") << "1999";
    QTest::newRow("no tag") << "tone440_stereo_44100_cbr128.mp3" << false << ""
                            << ""
                            << ""
                            << "";
}

void TestMSoundSongs::tagsAreRead()
{
    QFETCH(QString, file);
    QFETCH(bool, hasTag);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, album);
    QFETCH(QString, year);

    MSound sound;
    QVERIFY(sound.OpenFile(fixtures::path(file)));
    QCOMPARE(sound.HasTag(), hasTag);
    QCOMPARE(sound.TagTitle(), title);
    QCOMPARE(sound.TagArtist(), artist);
    QCOMPARE(sound.TagAlbum(), album);
    QCOMPARE(sound.TagYear(), year);
    // Closing lets go of the tag as well.
    sound.CloseFile();
    QVERIFY(!sound.HasTag());
    QCOMPARE(sound.TagTitle(), QString());
}

void TestMSoundSongs::vbrLengthIsExact_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("counted");
    QTest::newRow("Xing header") << "sweep_stereo_44100_vbr.mp3" << false;
    QTest::newRow("no header") << "sweep_stereo_44100_vbr_noheader.mp3" << true;
}

// A header tells the length at once; without one the length is an estimate until the frames are counted, and
// SongLengthChanged says when the exact figure is in (once, and only then).
void TestMSoundSongs::vbrLengthIsExact()
{
    QFETCH(QString, file);
    QFETCH(bool, counted);
    MSound sound;
    QSignalSpy changed(&sound, &MSound::SongLengthChanged);
    QVERIFY(sound.OpenFile(fixtures::path(file)));
    if (counted)
        QVERIFY(changed.wait(5000));
    QTest::qWait(100);
    QCOMPARE(changed.count(), counted ? 1 : 0);
    // 883584 sample frames: without a header nothing is trimmed, with one the encoder's delay and padding are.
    QCOMPARE(sound.SongLength(), counted ? 20035 : 20000);
    const QTime total = sound.TotalTime();
    QVERIFY2(qAbs(QTime(0, 0).msecsTo(total) - 20000) <= 200,
             qPrintable(total.toString(QStringLiteral("hh:mm:ss.zzz"))));
    QCOMPARE(total, QTime(0, 0).addMSecs(sound.SongLength()));
    QCOMPARE(sound.Frequency(), 44100);
    QVERIFY(sound.BitRate() > 8 && sound.BitRate() < 320);
}

void TestMSoundSongs::cutFileLengthIsWhatPlays_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Info header") << "cut_half_cbr.mp3";
    QTest::newRow("Xing header") << "cut_half_vbr.mp3";
}

// A file cut at half its bytes opens with the ten seconds its header gives; once its frames are counted the length
// becomes what the file holds (SongLengthChanged, once), and playing it to its end ends exactly there.
void TestMSoundSongs::cutFileLengthIsWhatPlays()
{
    QFETCH(QString, file);
    const QString path = fixtures::path(file);
    qint64 decodedFrames = 0;
    {
        QString error;
        const auto decoder = Mp3Decoder::open(path, error);
        QVERIFY2(decoder, qPrintable(error));
        std::vector<qint16> block(2 * 4096);
        for (qint64 got = 0; (got = decoder->read(block.data(), 4096)) > 0;)
            decodedFrames += got;
    }
    const qint32 playable = qint32(decodedFrames * 1000 / 44100);

    MSound sound;
    sound.SetVolume(0, 0);
    QSignalSpy changed(&sound, &MSound::SongLengthChanged);
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(path));
    QCOMPARE(sound.SongLength(), 10000);
    QVERIFY(changed.wait(5000));
    QCOMPARE(sound.SongLength(), playable);
    QVERIFY2(playable > 3000 && playable < 7000, qPrintable(QString::number(playable)));
    QCOMPARE(sound.TotalTime(), QTime(0, 0).addMSecs(playable));

    QVERIFY(sound.Play());
    QVERIFY(sound.Seek((playable - 600) * 10 / 9));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QCOMPARE(sound.SongPosition(), playable);
    QCOMPARE(sound.ElapsedTime(), sound.TotalTime());
    QCOMPARE(changed.count(), 1);
}

void TestMSoundSongs::badInputIsRefusedAndTheEngineGoesOn_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << fixtures::path("no_such_file.mp3");
    QTest::newRow("empty") << fixtures::path("empty.mp3");
    QTest::newRow("folder") << fixtures::dir();
    QTest::newRow("random bytes") << fixtures::path("random.mp3");
    QTest::newRow("truncated head") << fixtures::path("truncated_head.mp3");
    QTest::newRow("WAV file") << fixtures::path("tone440_stereo_44100_pcm16.wav");
    // Opening either for reading could wait for ever (a pipe without a writer) or read without end.
    QTest::newRow("named pipe") << odd_.filePath(QStringLiteral("pipe.mp3"));
    QTest::newRow("link to a device") << odd_.filePath(QStringLiteral("device.mp3"));
}

void TestMSoundSongs::badInputIsRefusedAndTheEngineGoesOn()
{
    QFETCH(QString, path);
    MSound sound;
    sound.SetVolume(0, 0);
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    // Also in place of a song that was open.
    QVERIFY(sound.OpenFile(fixtures::path("tagged_id3v2.mp3")));
    QVERIFY(!sound.OpenFile(path));
    QVERIFY(!sound.errorString().isEmpty());
    QVERIFY(!sound.Play());
    QVERIFY(!sound.Seek(1000));
    QCOMPARE(sound.SongLength(), 0);
    QCOMPARE(sound.SongPosition(), 0);
    QCOMPARE(sound.BitRate(), 0);
    QCOMPARE(sound.Frequency(), 0);
    QVERIFY(!sound.HasTag());
    // Neither the refused file nor the song it replaced is left open.
    QTRY_COMPARE(descriptorsOn(path) + descriptorsOn(fixtures::path("tagged_id3v2.mp3")), 0);

    QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
    QVERIFY(sound.errorString().isEmpty());
    QVERIFY(sound.Play());
    QVERIFY(sound.Seek(700 * 10 / 9));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QCOMPARE(sound.SongPosition(), 1000);
}

void TestMSoundSongs::nothingOpenIsHarmless()
{
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!sound.Play());
        sound.Pause();
        sound.Stop();
        sound.Stop();
        QVERIFY(!sound.Seek(5000));
        sound.CloseFile();
        QCOMPARE(sound.SongPosition(), 0);
        QCOMPARE(sound.SongLength(), 0);
        QCOMPARE(sound.ElapsedTime(), QTime(0, 0));
        QCOMPARE(sound.TotalTime(), QTime(0, 0));
        QCOMPARE(sound.GetLevel(), 0);
        QCOMPARE(sound.BitRate(), 0);
        QCOMPARE(sound.Frequency(), 0);
        QVERIFY(!sound.HasTag());
        // The second round: after a song was open and closed again.
        QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
        sound.CloseFile();
    }
    // An open song that is not playing: Pause does nothing, Seek only moves the position.
    QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
    sound.Pause();
    QVERIFY(sound.Seek(500));
    QCOMPARE(sound.SongPosition(), 450);
    QCOMPARE(sound.GetLevel(), 0);
    QTest::qWait(300);
    QCOMPARE(sound.SongPosition(), 450);
    QCOMPARE(ended.count(), 0);
}

void TestMSoundSongs::priorityReachesTheDecodingThread_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("nice");
    QTest::newRow("0 Idle") << 0 << 19;
    QTest::newRow("1 Lowest") << 1 << 15;
    QTest::newRow("2 Below normal") << 2 << 5;
    QTest::newRow("3 Normal") << 3 << 0;
    QTest::newRow("4 Above normal") << 4 << -5;
    QTest::newRow("5 Highest") << 5 << -10;
    QTest::newRow("6 Time critical") << 6 << -15;
}

void TestMSoundSongs::priorityReachesTheDecodingThread()
{
    QFETCH(int, level);
    QFETCH(int, nice);
    MSound sound;
    QCOMPARE(sound.Priority(), 3);
    const bool raising = nice < 0;
    if (raising && !mayRaisePriority())
        QSKIP("this process may not raise a thread's priority; refusedRaiseLeavesTheThreadAtNormal covers it");
    sound.SetPriority(level);
    const pid_t tid = engineThread();
    QVERIFY(tid > 0);
    QCOMPARE(sound.Priority(), level);
    QCOMPARE(niceOf(tid), nice);
    QCOMPARE(sched_getscheduler(tid), level == 0 ? SCHED_IDLE : SCHED_OTHER);
    // Back to Normal from any level.
    sound.SetPriority(3);
    QCOMPARE(sound.Priority(), 3);
    QCOMPARE(niceOf(engineThread()), 0);
    QCOMPARE(sched_getscheduler(engineThread()), SCHED_OTHER);
}

// Without the right to raise priorities, a raise leaves the thread at Normal, and even a thread lowered to Idle
// comes back to Normal (on a fresh thread) while the song plays on.
void TestMSoundSongs::refusedRaiseLeavesTheThreadAtNormal()
{
    NoRightToRaise noRight;
    QVERIFY(!mayRaisePriority());
    MSound sound;
    sound.SetVolume(0, 0);
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(fixtures::path("tone440_stereo_44100_cbr128.mp3")));
    QVERIFY(sound.Play());
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > 200, 3000);

    sound.SetPriority(6);
    QCOMPARE(sound.Priority(), 3);
    QCOMPARE(niceOf(engineThread()), 0);

    sound.SetPriority(0);
    QCOMPARE(sound.Priority(), 0);
    QCOMPARE(niceOf(engineThread()), 19);
    QCOMPARE(sched_getscheduler(engineThread()), SCHED_IDLE);

    const qint32 before = sound.SongPosition();
    sound.SetPriority(3);
    QCOMPARE(sound.Priority(), 3);
    const pid_t tid = engineThread();
    QVERIFY(tid > 0);
    QCOMPARE(niceOf(tid), 0);
    QCOMPARE(sched_getscheduler(tid), SCHED_OTHER);
    // The song went on from where it was, not from its beginning.
    QVERIFY2(sound.SongPosition() >= before,
             qPrintable(QStringLiteral("%1 < %2").arg(sound.SongPosition()).arg(before)));
    QTRY_VERIFY_WITH_TIMEOUT(sound.SongPosition() > before + 300, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
}

QTEST_GUILESS_MAIN(TestMSoundSongs)
#include "tst_msound_songs.moc"
