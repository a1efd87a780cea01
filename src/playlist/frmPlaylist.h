#pragma once

#include <QListView>
#include <QWidget>

class Program;

// The playlist window: the four lists of the playlist model, stacked so that the shown name list of the
// order in force lies over its hidden path list.
class frmPlaylist : public QWidget
{
    Q_OBJECT

public:
    explicit frmPlaylist(Program &program);

    QListView *List1, *List2, *List7, *List3;

private:
    QListView *makeList(const QString &name, int height);
    void showOrder(bool shuffled);

    Program &program_;
};
