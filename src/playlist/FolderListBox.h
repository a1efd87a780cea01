#pragma once

#include <QString>
#include <QTreeWidget>

// The directory panel's folder list: the folders from "/" down to the current one, opened, and the folders
// inside it, closed. A double click (or Enter) on a folder makes it the current one; a single click only
// highlights it.
class FolderListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FolderListBox(QWidget *parent = nullptr);

    QString path() const { return path_; }
    // Makes an absolute folder the current one and lists it. False, with nothing changed, when the folder does
    // not exist or may not be entered. pathChanged follows only when the path differs from the current one.
    bool setPath(const QString &path);

signals:
    void pathChanged(const QString &path);

protected:
    // Every listed folder is open or plainly closed; there is nothing to expand, so no branch marks are drawn.
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override {}
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    // The folder pictures come from the desktop's icon theme, whose first look-up costs more than the rest of
    // the program's start; the list, hidden at start, takes them when it is first shown.
    void showFolderIcons();

    QString path_;
};
