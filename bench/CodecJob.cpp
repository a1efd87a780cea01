// Runs the encoder or the decoder component on one file, for bench/codec.sh.
//
//   bench_codec encode <in.wav> <out.mp3>   one Mp3Enc job at 128 kbit/s
//   bench_codec decode <in.mp3> <out.wav>   one Mp3Play job
//                                           both print the seconds from Start to Finished: the time a user of
//                                           the running program waits for the job
//   bench_codec stop <in.wav> <out.mp3>     starts an encoding job, stops it at its first progress event and
//                                           prints how long Stop took, in milliseconds
//   bench_codec wav <out.wav> <seconds>     writes the test WAV: 44.1 kHz 16-bit stereo, chords, a sweep and
//                                           noise, the same bytes on every run
//
// Exit status: 0 the job succeeded, 1 it failed, 2 wrong arguments.

#include "components/Mp3Enc.h"
#include "components/Mp3Play.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace
{

int writeWav(const QString &path, int seconds)
{
    constexpr int rate = 44100;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return 1;
    std::mt19937 noise(1234);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<float> block(2 * rate);
    const double twoPi = 2 * std::numbers::pi;
    for (int second = 0; second < seconds; ++second) {
        // A new chord every second, over a slow sweep, with a little noise: material that keeps the encoder busy
        // the way music does, not a single tone it codes in a few bits.
        const double root = 110.0 * std::pow(2.0, (second % 12) / 12.0);
        for (int i = 0; i < rate; ++i) {
            const double t = second + double(i) / rate;
            const double chord = std::sin(twoPi * root * t) + 0.6 * std::sin(twoPi * root * 1.25 * t) +
                                 0.5 * std::sin(twoPi * root * 1.5 * t) + 0.3 * std::sin(twoPi * root * 4 * t);
            const double sweep = std::sin(twoPi * (200.0 * t + 20.0 * t * t / seconds));
            const double left = 0.18 * chord + 0.12 * sweep + 0.04 * spread(noise);
            const double right = 0.18 * chord - 0.12 * sweep + 0.04 * spread(noise);
            block[size_t(2 * i)] = float(left);
            block[size_t(2 * i + 1)] = float(right);
        }
        if (sf_writef_float(file, block.data(), rate) != rate) {
            sf_close(file);
            return 1;
        }
    }
    return sf_close(file) == 0 ? 0 : 1;
}

template <typename Component> int runJob(Component &component, const QString &in, const QString &out)
{
    int status = 1;
    QElapsedTimer timer;
    QObject::connect(&component, &Component::Finished, [&status, &timer](bool succeeded) {
        std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e9);
        status = succeeded ? 0 : 1;
        QCoreApplication::quit();
    });
    timer.start();
    component.SetFiles(in, out);
    component.Start();
    QCoreApplication::exec();
    return status;
}

int stopJob(const QString &in, const QString &out)
{
    Mp3Enc encoder;
    bool finished = false;
    QObject::connect(&encoder, &Mp3Enc::Finished, [&finished] {
        finished = true;
        QCoreApplication::quit();
    });
    QObject::connect(&encoder, &Mp3Enc::Progress, [&encoder] {
        QElapsedTimer timer;
        timer.start();
        encoder.Stop();
        std::printf("%.1f\n", double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::quit();
    });
    encoder.SetFiles(in, out);
    encoder.Start();
    QCoreApplication::exec();
    return finished || QFile::exists(out) ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_codec encode|decode|stop <in> <out> | wav <out.wav> <seconds>\n");
        return 2;
    }
    const QString &command = args[1];
    if (command == QLatin1String("wav"))
        return writeWav(args[2], args[3].toInt());
    if (command == QLatin1String("encode")) {
        Mp3Enc encoder;
        encoder.SetOutputBitrate(128000);
        return runJob(encoder, args[2], args[3]);
    }
    if (command == QLatin1String("decode")) {
        Mp3Play decoder;
        return runJob(decoder, args[2], args[3]);
    }
    if (command == QLatin1String("stop"))
        return stopJob(args[2], args[3]);
    return 2;
}
