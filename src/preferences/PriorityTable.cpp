/*
 * Holds the seven priority options in display order and maps a stored priority text back to its
 * row.
 */
#include "preferences/PriorityTable.h"

#include "settings/StoredValues.h"

const std::array<PriorityOption, 7> &priorityOptions()
{
    // Built once on first call and returned by reference. Each row's index equals its priority
    // value, from 0 to 6.
    static const std::array<PriorityOption, 7> options{{
        {QStringLiteral("optIdle"), QStringLiteral("Idle"), QStringLiteral("idle"), 0},
        {QStringLiteral("optLowest"), QStringLiteral("Lowest"), QStringLiteral("lowest"), 1},
        {QStringLiteral("optBelowNormal"), QStringLiteral("Below Normal"), QStringLiteral("below"), 2},
        {QStringLiteral("optNormal"), QStringLiteral("Normal"), QStringLiteral("normal"), 3},
        {QStringLiteral("optAboveNormal"), QStringLiteral("Above Normal"), QStringLiteral("above"), 4},
        {QStringLiteral("optHighest"), QStringLiteral("Highest"), QStringLiteral("highest"), 5},
        {QStringLiteral("optTimeCritical"), QStringLiteral("Time Critical"), QStringLiteral("time"), 6},
    }};
    return options;
}

int prioritySelection(const QString &stored)
{
    // Nothing stored is matched as the Priority entry's default text. The comparison is exact and
    // case-sensitive, so a text that matches no row gives -1.
    const QString text = stored == stored::NotStored ? QString(stored::Priority.whenNotStored) : stored;
    const auto &options = priorityOptions();
    for (std::size_t row = 0; row < options.size(); ++row) {
        if (options[row].text == text) {
            return int(row);
        }
    }
    return -1;
}
