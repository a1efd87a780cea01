// Plays one file through the whole Player window (level display ticking every 15 ms, the now-playing
// refresh, the real sound server) and prints the process's CPU time while it played, as
// "<cpu seconds> <wall seconds>".

#include "app/DisplayConnection.h"
#include "app/Program.h"
#include "playback/Player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

namespace {

// Adds user and system CPU time of the whole process, every thread included, in seconds; the
// microsecond parts are summed before dividing, so 1 s 600000 µs user plus 0 s 500000 µs system
// gives 1 + 0 + 1.1 = 2.1.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A FileChooser that answers every request with the path it was built with, so the Player's open
// dialog takes the temporary playlist with no one at the keyboard.
class OneAnswer : public FileChooser
{
public:
    explicit OneAnswer(QString path) : path_(std::move(path)) {}
    std::optional<QString> choose(const FileRequest &) override { return path_; }

private:
    QString path_;
};

} // namespace

int main(int argc, char *argv[])
{
    ChooseDisplayConnection();
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: bench_player_cpu FILE.mp3\n";
        return 2;
    }
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("bench.m3u"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    // An absolute path, so the entry resolves wherever the playlist itself lies, ended by CR LF.
    file.write(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath().toUtf8() + "\r\n");
    file.close();

    Program::Services services;
    services.chooser = std::make_unique<OneAnswer>(list);
    services.settingsPath = dir.filePath(QStringLiteral("settings.reg"));
    Program program(std::move(services));
    Player &player = program.player();
    player.StartLevelDisplay();
    player.show();

    double cpuAtStart = 0;
    QElapsedTimer wall;
    // The measurement ends when the engine reports the song's end, then the application quits.
    QObject::connect(&player.transport().engine(), &MSound::PlayEnded, &app, [&] {
        const double cpu = cpuSeconds() - cpuAtStart;
        QTextStream(stdout) << cpu << ' ' << wall.elapsed() / 1000.0 << '\n';
        app.quit();
    });
    // The baseline is taken 500 ms after start-up, so start-up work is left out while loading the
    // playlist and all playback are counted.
    QTimer::singleShot(500, &player, [&] {
        cpuAtStart = cpuSeconds();
        wall.start();
        player.LoadPlaylist();
        // The refresh timer not running right after the load is taken as playback not having
        // started.
        if (!player.refreshTimer.isActive()) {
            QTextStream(stderr) << "the file did not start playing\n";
            app.exit(1);
        }
    });
    return app.exec();
}
