/*
 * Shows a list model and turns user choices into signals. rowClicked is emitted for a left press
 * on a row and for a selection moved by a left drag or a key; listDoubleClicked is emitted for a
 * left double click. showSelected moves the selection from code and emits neither signal itself.
 * Other mouse buttons are accepted and go no further.
 */
#include "playlist/SongListView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

SongListView::SongListView(const QString &name, QWidget *parent) : QListView(parent)
{
    setObjectName(name);
    // Rows of one height let a list of 32,766 names scroll and answer clicks without measuring every row.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SongListView::showSelected(int row)
{
    QItemSelectionModel *selection = selectionModel();
    // Returning early for the row already selected keeps scrollTo from pulling the view back to
    // it.
    if (!selection || row == selectedRow()) {
        return;
    }
    if (!model() || row < 0 || row >= model()->rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    // ClearAndSelect drops the old row, and making the row current lets keyboard moves start from
    // it.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int SongListView::selectedRow() const
{
    if (!selectionModel()) {
        return -1;
    }
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void SongListView::reportIfMoved(int before)
{
    const int after = selectedRow();
    if (after != before && after >= 0) {
        emit rowClicked(after);
    }
}

void SongListView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button picks a row; the others neither select nor reach the window underneath.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    // A press is reported even on the row already selected, unlike a move by drag or key.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        emit rowClicked(index.row());
    }
}

void SongListView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // A drag with the left button held moves the selection, and each new row it reaches is
    // reported as a click.
    const int before = selectedRow();
    QListView::mouseMoveEvent(event);
    reportIfMoved(before);
}

void SongListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void SongListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

void SongListView::keyPressEvent(QKeyEvent *event)
{
    const int before = selectedRow();
    QListView::keyPressEvent(event);
    reportIfMoved(before);
}
