/*
 * Keeps each output row's job outcome as an int under its own item role, and paints rows that have
 * an outcome word. setOutcome writes that role and also builds the row's accessible text and tool
 * tip from the path and the word. outcome and the delegate read the int back as a JobOutcome, and
 * clearOutcomes resets every row through setOutcome. The delegate elides the path at its left and
 * draws the word right-aligned in its own colour.
 */
#include "codec/JobRows.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>

namespace
{

// The one key under which setOutcome stores the outcome and both outcome() and paint() read it
// back.
constexpr int OutcomeRole = Qt::UserRole + 1;

// Apart from the path and from one another at a glance: the path is red on black.
QColor outcomeColour(JobOutcome outcome)
{
    switch (outcome) {
    case JobOutcome::Complete:
        return QColor(0xc0, 0xc0, 0xc0);
    case JobOutcome::Short:
        return QColor(0xff, 0xb0, 0x20);
    case JobOutcome::Failed:
        return QColor(Qt::white);
    case JobOutcome::Skipped:
    case JobOutcome::None:
        break;
    }
    // Skipped and None share this grey; a value the switch does not name also ends here.
    return QColor(0x8a, 0x92, 0x9e);
}

} // namespace

namespace jobrows
{

void setOutcome(QListWidget *list, int row, JobOutcome outcome)
{
    QListWidgetItem *item = list->item(row);
    // QListWidget::item gives null for a row out of range.
    if (!item)
        return;
    item->setData(OutcomeRole, int(outcome));
    const QString word = outcomeText(outcome);
    item->setData(Qt::AccessibleTextRole,
                  word.isEmpty() ? QVariant() : QVariant(item->text() + QStringLiteral(": ") + word));
    item->setToolTip(word.isEmpty() ? item->text() : item->text() + QLatin1Char('\n') + word);
}

JobOutcome outcome(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list->item(row);
    // A missing row reads as None, like a row whose outcome was cleared.
    return item ? JobOutcome(item->data(OutcomeRole).toInt()) : JobOutcome::None;
}

void clearOutcomes(QListWidget *list)
{
    for (int row = 0; row < list->count(); ++row)
        setOutcome(list, row, JobOutcome::None);
}

} // namespace jobrows

void JobRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto outcome = JobOutcome(index.data(OutcomeRole).toInt());
    const QString word = outcomeText(outcome);
    // A row without a word is drawn as the base delegate draws it, with the list's own left
    // elision.
    if (word.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QFont wordFont = item.font;
    wordFont.setBold(outcome == JobOutcome::Failed);
    const QFontMetrics wordMetrics(wordFont);
    // One space of the row font, used twice: between the path and the word, and between the word
    // and the right edge.
    const int gap = QFontMetrics(item.font).horizontalAdvance(QLatin1Char(' '));
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int wordWidth = wordMetrics.horizontalAdvance(word);
    // The path keeps its end, the file name, in the room the outcome leaves.
    item.text =
        QFontMetrics(item.font).elidedText(item.text, Qt::ElideLeft, qMax(0, text.width() - wordWidth - 2 * gap));
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    // Saved and restored, so the font and pen set for the word do not reach later painting.
    painter->save();
    painter->setFont(wordFont);
    const bool selected = item.state & QStyle::State_Selected;
    // On a selected row the word takes the palette's highlighted-text colour instead of the
    // outcome colour.
    painter->setPen(selected ? item.palette.color(QPalette::HighlightedText) : outcomeColour(outcome));
    painter->drawText(text.adjusted(0, 0, -gap, 0), Qt::AlignRight | Qt::AlignVCenter, word);
    painter->restore();
}
