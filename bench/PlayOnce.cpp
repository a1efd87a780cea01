// Plays one MP3 file through the playback engine and exits when the engine reports the end of the song.
// Exit status: 0 played to the end, 1 the file could not be opened, 2 the end never came.

#include "components/MSound.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_play_once <file.mp3>\n");
        return 1;
    }
    MSound sound;
    if (!sound.OpenFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", qPrintable(sound.errorString()));
        return 1;
    }
    QObject::connect(&sound, &MSound::PlayEnded, &app, [] { QCoreApplication::exit(0); });
    // However the sound server behaves, the benchmark ends.
    QTimer::singleShot(sound.SongLength() + 30000, &app, [] { QCoreApplication::exit(2); });
    sound.Play();
    return app.exec();
}
