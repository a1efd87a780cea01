#include "app/Program.h"
#include "app/Twips.h"
#include "playback/Player.h"
#include "playlist/frmPlaylist.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velloro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velloro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/velloro.svg")));

    Program program;
    Player &player = program.player();
    player.StartLevelDisplay();
    player.show();
    frmPlaylist &playlist = program.playlistWindow();
    playlist.move(player.x(), player.y() + player.height());
    playlist.show();
    return app.exec();
}
