/*
 * Keeps the rows of text one list box shows, along with its selected row. Row changes go through
 * the list-model begin and end calls so that attached views follow them. Every change of selected_
 * passes through changeSelection, which emits selectedChanged only when the row really changes.
 */
#include "playlist/SongList.h"

#include <algorithm>

SongList::SongList(QObject *parent) : QAbstractListModel(parent) {}

int SongList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant SongList::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return rows_.at(index.row());
}

QString SongList::at(int row) const
{
    return row >= 0 && row < count() ? rows_.at(row) : QString();
}

void SongList::append(const QString &text)
{
    if (count() >= MaxRows)
        return;
    beginInsertRows(QModelIndex(), count(), count());
    rows_.append(text);
    endInsertRows();
}

void SongList::appendMany(const QStringList &texts)
{
    const int room = MaxRows - count();
    const int added = std::min(room, static_cast<int>(texts.size()));
    // Nothing is inserted when the list is full or the texts are empty, so no empty range reaches
    // the views.
    if (added <= 0)
        return;
    beginInsertRows(QModelIndex(), count(), count() + added - 1);
    // The texts are appended whole unless they would take the list past MaxRows.
    if (added == texts.size())
        rows_.append(texts);
    else
        rows_.append(texts.mid(0, added));
    endInsertRows();
}

void SongList::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    endRemoveRows();
    // The selection stays on the same song; removing the selected song leaves none selected.
    if (selected_ == row)
        changeSelection(-1);
    else if (selected_ > row)
        changeSelection(selected_ - 1);
}

void SongList::clear()
{
    if (!rows_.isEmpty()) {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }
    changeSelection(-1);
}

void SongList::setSelected(int row)
{
    changeSelection(row >= 0 && row < count() ? row : -1);
}

void SongList::changeSelection(int row)
{
    if (row == selected_)
        return;
    selected_ = row;
    emit selectedChanged(row);
}
