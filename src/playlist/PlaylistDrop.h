#pragma once

#include <QObject>
#include <QStringList>

class Program;
class QWidget;

// Files dropped on the playlist window, in the order given: MP3 files and the MP3 files of folders (as the
// directory panel lists them) are added to the end of the playlist as a click in the panel adds them, and
// nothing starts; a dropped M3U or PLS file is loaded as the window's Load Playlist loads it, and plays.
void TakeDroppedFiles(Program &program, const QStringList &paths);

// Lets the window take drops of local files from a file manager and hands them to TakeDroppedFiles.
class PlaylistDrop : public QObject
{
    Q_OBJECT

public:
    PlaylistDrop(Program &program, QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Program &program_;
};
