#pragma once

#include "codec/JobOutcome.h"

#include <QStyledItemDelegate>

class QListWidget;

// The outcome of each job, kept on its row of the output list after the batch: drawn at the row's right end, with
// the path elided on its left in the room that remains, and read out with the path by assistive technology.
namespace jobrows
{

// Sets the outcome of row (nothing when the row is gone: the lists were emptied meanwhile).
void setOutcome(QListWidget *list, int row, JobOutcome outcome);
JobOutcome outcome(const QListWidget *list, int row);
// Every row back to no outcome, as a batch starts.
void clearOutcomes(QListWidget *list);

} // namespace jobrows

// Draws a row of the output list as its path with the job's outcome beside it.
class JobRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
