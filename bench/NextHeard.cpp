// The time from a Next (the transport's own, on a playlist) to the new song heard at the sound server's null-sink
// monitor, over several rounds, and in the same rounds the time from starting `mpg123 -o pulse` on that song to its
// first sound there. The playlist's songs alternate in pitch (440 Hz, 1000 Hz), so a new one is told from the old
// one's last samples by its zero crossings. What the recorder's own latency adds is the same for both players.
//
// usage: bench_next_heard <song at 440 Hz> <song at 1000 Hz> [rounds]

#include "base/RandomSource.h"
#include "components/MSound.h"
#include "playback/Transport.h"
#include "playlist/PlaylistModel.h"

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
    // Enough songs that every round's Next steps on to a new one.
    PlaylistModel songs;
    for (int i = 0; i <= rounds; ++i)
        songs.AddSong(i % 2 == 0 ? first : second);
    RandomSource random;
    Transport transport(songs, random);
    std::vector<double> nexts;
    std::vector<double> peers;
    if (!transport.Playit()) {
        std::fprintf(stderr, "the first song did not start\n");
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        // Velloro: the song that plays has played a while when the user presses Next.
        QTest::qWait(1500);
        const double hz = round % 2 == 0 ? 1000 : 440;
        qint64 mark = monitor.frames();
        QElapsedTimer clock;
        clock.start();
        transport.next();
        const qint64 callMs = clock.elapsed();
        qint64 at = -1;
        while (clock.elapsed() < 5000 && (at = monitor.onset(mark, hz)) < 0)
            QTest::qWait(5);
        if (at < 0) {
            std::printf("round %d: the new song was not heard within 5 s\n", round + 1);
            continue;
        }
        const double ms = double(at - mark) * 1000.0 / Rate;
        nexts.push_back(ms);

        // mpg123 started on the same song, with Velloro paused meanwhile so that only mpg123 is heard.
        transport.pause();
        QTest::qWait(300);
        QProcess peer;
        peer.setProgram(QStringLiteral("mpg123"));
        peer.setArguments({QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("pulse"),
                           round % 2 == 0 ? second : first});
        mark = monitor.frames();
        clock.restart();
        peer.start();
        at = -1;
        while (clock.elapsed() < 5000 && (at = monitor.onset(mark, hz)) < 0)
            QTest::qWait(5);
        peer.kill();
        peer.waitForFinished(3000);
        transport.resume();
        if (at < 0) {
            std::printf("round %d: mpg123 was not heard within 5 s\n", round + 1);
            nexts.pop_back();
            continue;
        }
        const double peerMs = double(at - mark) * 1000.0 / Rate;
        peers.push_back(peerMs);
        std::printf("round %d: Next returned in %lld ms, new song heard after %.0f ms; mpg123 heard after %.0f ms\n",
                    round + 1, static_cast<long long>(callMs), ms, peerMs);
        std::fflush(stdout);
    }
    transport.stop();
    if (nexts.empty())
        return 1;
    std::vector<double> differences;
    for (size_t i = 0; i < nexts.size(); ++i)
        differences.push_back(nexts[i] - peers[i]);
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("median time from Next to the new song heard: %.0f ms (%zu rounds, %.0f to %.0f)\n", median(nexts),
                nexts.size(), *std::min_element(nexts.begin(), nexts.end()),
                *std::max_element(nexts.begin(), nexts.end()));
    std::printf("median time from mpg123's start to its song heard: %.0f ms\n", median(peers));
    std::printf("median of Velloro less mpg123, round by round: %.0f ms (target: at most 50 ms)\n",
                median(differences));
    return 0;
}
