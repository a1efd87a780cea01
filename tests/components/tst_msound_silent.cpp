// The playback engine where no sound server answers (CTest points PULSE_SERVER at a socket that does not exist):
// the calls return at once, the song waits at its beginning, and the engine says once that nothing is heard.

#include "components/MSound.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class TestMSoundSilent : public QObject
{
    Q_OBJECT

private slots:
    void noServerHoldsTheSongAndSaysSoOnce();
};

void TestMSoundSilent::noServerHoldsTheSongAndSaysSoOnce()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("PULSE_SERVER"));
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QSignalSpy lost(&sound, &MSound::SoundLost);
    QSignalSpy back(&sound, &MSound::SoundBack);
    QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
    QCOMPARE(sound.SongLength(), 1000);
    QVERIFY(sound.Play());
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(sound.IsSoundLost());
    // A second and a half holds tries at 0.25, 0.75 and 1.75 s after the first: none moves the song or says more.
    QTest::qWait(2000);
    QCOMPARE(sound.SongPosition(), 0);
    QCOMPARE(sound.GetLevel(), 0);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(back.count(), 0);

    // The keys still act on the held song.
    sound.Seek((500 * 10 + 4) / 9);
    QTRY_COMPARE(sound.SongPosition(), 500);
    sound.Stop();
    QTRY_COMPARE(sound.SongPosition(), 0);
    QCOMPARE(ended.count(), 0);
}

QTEST_GUILESS_MAIN(TestMSoundSilent)
#include "tst_msound_silent.moc"
