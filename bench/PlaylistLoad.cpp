// Reads a playlist of 40,000 lines into the model and shows it in the playlist window, as a load does,
// and prints the milliseconds from the read until the window has painted the list.

#include "app/Program.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SongListView.h"
#include "playlist/frmPlaylist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("big.m3u"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    for (int i = 0; i < 40000; ++i) {
        file.write(QStringLiteral("Music\\Artist %1\\Album\\%2 - A song title.mp3\r\n").arg(i % 500).arg(i).toUtf8());
    }
    file.close();

    Program::Services services;
    services.settingsPath = dir.filePath(QStringLiteral("settings.reg"));
    Program program(std::move(services));
    frmPlaylist &window = program.playlistWindow();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    PlaylistModel &model = program.playlist();
    model.PLClear();
    ReadPL(list, model);
    model.SetNormalMode();
    model.SelectSong(PlaylistModel::Pair::Normal, 0);
    window.repaint();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    const int shown = window.List2->model()->rowCount();
    QTextStream(stdout) << shown << " entries shown in " << elapsed << " ms\n";
    return shown == 32766 ? 0 : 1;
}
