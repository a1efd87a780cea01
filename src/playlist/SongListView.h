#pragma once

#include <QListView>

// A list box of the playlist window, showing one order of the playlist. The highlighted row is its own. It
// reports only what the user does: a row picked with the left button or the keys, and a left double-click
// anywhere on the list. Highlights the program makes are not reported, so that moving the highlight from code
// never counts as a click.
class SongListView : public QListView
{
    Q_OBJECT

public:
    explicit SongListView(const QString &name, QWidget *parent);

    // Highlights the row (none for -1 or a row outside the list) and brings it into view; a row already
    // highlighted stays where the user scrolled it.
    void showSelected(int row);
    // The highlighted row, -1 when none is.
    int selectedRow() const;

signals:
    void rowClicked(int row);
    void listDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportIfMoved(int before);
};
