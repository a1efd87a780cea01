/*
 * A list widget of one folder's matching files that tracks its own selection in `selected_`, apart
 * from Qt's current row. `fill` rebuilds the items from `path_` and `pattern_` and drops the
 * selection. Mouse clicks, keys and `setListIndex` each go through `select` and then emit `Click`.
 */
#include "playlist/FileListBox.h"

#include "core/FileName.h"
#include "playlist/FolderListing.h"

#include <QKeyEvent>
#include <QMouseEvent>

FileListBox::FileListBox(QWidget *parent) : QListWidget(parent), pattern_(folderlisting::Mp3Pattern)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

bool FileListBox::setPath(const QString &path)
{
    const QString clean = folderlisting::cleanFolderPath(path);
    if (!folderlisting::isEnterableFolder(clean))
        return false;
    // The same folder keeps its items and selection; a different one is read again.
    if (clean != path_) {
        path_ = clean;
        fill();
    }
    return true;
}

void FileListBox::setPattern(const QString &pattern)
{
    if (pattern == pattern_)
        return;
    pattern_ = pattern;
    fill();
}

void FileListBox::setListIndex(int position)
{
    if (position < 0 || position >= count())
        return;
    select(position);
    emit Click();
}

QString FileListBox::fileName(int position) const
{
    const QListWidgetItem *entry = item(position);
    // A position outside the list gives the empty text.
    return entry ? entry->data(NameRole).toString() : QString();
}

void FileListBox::fill()
{
    clear();
    // The old items are gone, so no position stays selected.
    selected_ = -1;
    for (const QString &name : folderlisting::matchingFiles(path_, pattern_)) {
        auto *entry = new QListWidgetItem(filename::shown(name), this);
        // The exact name lives in `NameRole`; the item's text is only what is shown.
        entry->setData(NameRole, name);
    }
}

void FileListBox::select(int position)
{
    selected_ = position;
    setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

void FileListBox::mousePressEvent(QMouseEvent *event)
{
    // The row is taken before the base handler runs; a press below the last item gives -1 and
    // raises nothing.
    const int row = indexAt(event->position().toPoint()).row();
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && row >= 0) {
        select(row);
        emit Click();
    }
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    const int after = currentRow();
    // A key that leaves the row where it was, such as Down on the last item, raises nothing.
    if (after >= 0 && after != before) {
        select(after);
        emit Click();
    }
}
