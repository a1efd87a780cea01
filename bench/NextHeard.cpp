// The time from a Next (the engine stopped, the next song opened and played, as the transport does it) to the new
// song heard at the sound server's null-sink monitor, over several rounds. The two songs differ in pitch (440 Hz,
// then 1000 Hz), so the new one is told from the old one's last samples by its zero crossings. What the recorder's
// own latency adds is the same in every build, so builds compare.
//
// usage: bench_next_heard <song at 440 Hz> <song at 1000 Hz> [rounds]

#include "components/MSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int Rate = 44100;
constexpr int Block = Rate / 100;

// Frames recorded so far (left channel), kept as they arrive.
class Monitor
{
public:
    ~Monitor()
    {
        parec_.kill();
        parec_.waitForFinished(3000);
    }
    bool start()
    {
        parec_.start(QStringLiteral("parec"),
                     {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                      QStringLiteral("--latency-msec=5"), QStringLiteral("--raw")});
        return parec_.waitForStarted(5000);
    }
    qint64 frames()
    {
        drain();
        return qint64(left_.size());
    }
    // The first 10 ms block from frame from on that holds sound at about the given pitch, or -1.
    qint64 onset(qint64 from, double hz)
    {
        drain();
        const int expected = int(hz * 2 / 100);
        for (qint64 at = from; at + Block <= qint64(left_.size()); at += Block) {
            int crossings = 0;
            int peak = 0;
            for (qint64 i = at + 1; i < at + Block; ++i) {
                crossings += (left_[size_t(i - 1)] < 0) != (left_[size_t(i)] < 0);
                peak = std::max(peak, std::abs(int(left_[size_t(i)])));
            }
            if (peak > 1000 && std::abs(crossings - expected) <= expected / 4)
                return at;
        }
        return -1;
    }

private:
    void drain()
    {
        buffer_ += parec_.readAllStandardOutput();
        const qsizetype whole = buffer_.size() / 4 * 4;
        const auto *samples = reinterpret_cast<const qint16 *>(buffer_.constData());
        for (qsizetype i = 0; i < whole / 2; i += 2)
            left_.push_back(samples[i]);
        buffer_.remove(0, whole);
    }

    QProcess parec_;
    QByteArray buffer_;
    std::vector<qint16> left_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_next_heard <song at 440 Hz> <song at 1000 Hz> [rounds]\n");
        return 2;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    const QString second = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 10;
    Monitor monitor;
    if (!monitor.start()) {
        std::fprintf(stderr, "parec did not start\n");
        return 1;
    }
    MSound sound;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        sound.OpenFile(first);
        sound.Play();
        QTest::qWait(1500);
        const qint64 mark = monitor.frames();
        QElapsedTimer clock;
        clock.start();
        sound.Stop();
        sound.OpenFile(second);
        sound.Play();
        const qint64 callMs = clock.elapsed();
        qint64 at = -1;
        while (clock.elapsed() < 5000 && (at = monitor.onset(mark, 1000)) < 0)
            QTest::qWait(5);
        if (at < 0) {
            std::printf("round %d: the new song was not heard within 5 s\n", round + 1);
            continue;
        }
        const double ms = double(at - mark) * 1000.0 / Rate;
        times.push_back(ms);
        std::printf("round %d: Next returned in %lld ms, new song heard after %.0f ms\n", round + 1,
                    static_cast<long long>(callMs), ms);
        std::fflush(stdout);
    }
    sound.Stop();
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("median time from Next to the new song heard: %.0f ms (%zu rounds, %.0f to %.0f)\n",
                times[times.size() / 2], times.size(), times.front(), times.back());
    return 0;
}
