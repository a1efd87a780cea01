// A fresh process for tst_lazylibraries: makes the engine objects as the program does at start-up, then uses one
// of them once, and says which of the libraries opened on first use are mapped before and after.
//
//   lazylibraries_probe open|play|tags <mp3>
//   lazylibraries_probe encode <wav> <mp3> | decode <mp3> <wav>
//
// Prints "start: <libraries>", "result: <what the use gave>" and "after: <libraries>", each library by its short
// name (pulse mpg123 sndfile mp3lame tag), in that order; then "reader: <file>", the tag reader module mapped.

#include "components/MSound.h"
#include "components/Mp3Enc.h"
#include "components/Mp3Play.h"
#include "components/SongTags.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace
{

QString mappedLibraries()
{
    struct Library {
        const char *name;
        QByteArray file;
    };
    const Library libraries[] = {{"pulse", "/libpulse.so"},
                                 {"mpg123", "/libmpg123.so"},
                                 {"sndfile", "/libsndfile.so"},
                                 {"mp3lame", "/libmp3lame.so"},
                                 {"tag", "/libtag.so"}};
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("(maps unreadable)");
    const QByteArray text = maps.readAll();
    QStringList mapped;
    for (const Library &library : libraries) {
        if (text.contains(library.file))
            mapped << QLatin1String(library.name);
    }
    return mapped.join(QLatin1Char(' '));
}

// The file of the tag reader module that is mapped, or nothing.
QString tagReaderFile()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Read whole: the kernel gives the file no size, so it never looks at its end before a read.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype file = line.indexOf('/');
        if (file >= 0 && line.endsWith("/libvelloro_tagreader.so"))
            return QString::fromLocal8Bit(line.mid(file));
    }
    return QString();
}

void say(const char *what, const QString &value)
{
    std::printf("%s: %s\n", what, qPrintable(value));
    std::fflush(stdout);
}

// Runs one conversion job to its end; its result.
bool convert(ConversionComponent &component, const std::function<void()> &start)
{
    QEventLoop loop;
    bool succeeded = false;
    QObject::connect(&component, &ConversionComponent::Finished, &loop, [&](bool result) {
        succeeded = result;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    return succeeded;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const QString &action = args.at(0);

    // What the program makes before its main window shows: the playback engine and the two converters.
    MSound sound;
    Mp3Enc encoder;
    Mp3Play decoder;
    QCoreApplication::processEvents();
    say("start", mappedLibraries());

    QString result;
    if (action == QLatin1String("open")) {
        result =
            sound.OpenFile(args.at(1)) ? QStringLiteral("opened %1 ms").arg(sound.SongLength()) : sound.errorString();
    } else if (action == QLatin1String("play")) {
        sound.SetVolume(0, 0);
        if (sound.OpenFile(args.at(1)) && sound.Play()) {
            QElapsedTimer waited;
            waited.start();
            while (sound.SongPosition() < 200 && waited.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            result = sound.SongPosition() >= 200 ? QStringLiteral("played") : QStringLiteral("did not play");
            sound.Stop();
        } else {
            result = sound.errorString();
        }
    } else if (action == QLatin1String("tags")) {
        const SongTags tags = readSongTags(args.at(1));
        result = tags.hasTag
                     ? QStringLiteral("tag %1 / %2 / %3 / %4").arg(tags.title, tags.artist, tags.album, tags.year)
                     : QStringLiteral("no tag");
    } else if (action == QLatin1String("encode") && args.size() == 3) {
        encoder.SetFiles(args.at(1), args.at(2));
        result = convert(encoder, [&] { encoder.Start(); }) ? QStringLiteral("converted") : QStringLiteral("failed");
    } else if (action == QLatin1String("decode") && args.size() == 3) {
        decoder.SetFiles(args.at(1), args.at(2));
        result = convert(decoder, [&] { decoder.Start(); }) ? QStringLiteral("converted") : QStringLiteral("failed");
    } else {
        return 2;
    }
    say("result", result);
    say("after", mappedLibraries());
    say("reader", tagReaderFile());
    return 0;
}
