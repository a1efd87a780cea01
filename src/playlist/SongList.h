#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The content of one list box of the playlist window: rows of text and at most one selected row.
// Positions are 16-bit in the player, so a list never grows beyond MaxRows rows; appends past that are dropped.
class SongList : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 32767;

    explicit SongList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return static_cast<int>(rows_.size()); }
    // The text at the row; the empty text outside 0 ... count() - 1.
    QString at(int row) const;
    const QStringList &items() const { return rows_; }

    void append(const QString &text);
    // Adds the texts in one insertion, so a view redraws once for a whole playlist.
    void appendMany(const QStringList &texts);
    // A row outside the list is ignored.
    void removeAt(int row);
    void clear();

    // The selected row, or -1 when none is.
    int selected() const { return selected_; }
    // -1 or a row outside the list selects none.
    void setSelected(int row);

signals:
    void selectedChanged(int row);

private:
    void changeSelection(int row);

    QStringList rows_;
    int selected_ = -1;
};
