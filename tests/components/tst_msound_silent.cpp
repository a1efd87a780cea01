// The playback engine where no sound server answers (CTest points PULSE_SERVER at a socket that does not exist):
// songs play silently in real time, positions advance and the end is reported.

#include "components/MSound.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

class TestMSoundSilent : public QObject
{
    Q_OBJECT

private slots:
    void playsInRealTimeAndEnds();
};

void TestMSoundSilent::playsInRealTimeAndEnds()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("PULSE_SERVER"));
    MSound sound;
    QSignalSpy ended(&sound, &MSound::PlayEnded);
    QVERIFY(sound.OpenFile(fixtures::path("short_a_440.mp3")));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(sound.Play());
    QTest::qWait(500);
    const qint32 position = sound.SongPosition();
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(qAbs(position - elapsed) < 150,
             qPrintable(QStringLiteral("%1 ms after %2 ms").arg(position).arg(elapsed)));
    QVERIFY(sound.GetLevel() > 30);

    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
    QVERIFY2(clock.elapsed() >= 950 && clock.elapsed() < 1600, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sound.SongPosition(), 1000);
    QTest::qWait(300);
    QCOMPARE(ended.count(), 1);
}

QTEST_GUILESS_MAIN(TestMSoundSilent)
#include "tst_msound_silent.moc"
