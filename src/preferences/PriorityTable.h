#pragma once

#include <QString>

#include <array>

// The playing thread's priority as the preferences offer it: seven options, each storing a short text as
// "priority" and giving the engine a priority from 0 (idle) to 6 (time critical).
struct PriorityOption {
    QString option;  // the option element's name
    QString caption; // what the option shows
    QString text;    // what is stored
    int priority;    // the engine's priority
};

// Top to bottom, as the options stand.
const std::array<PriorityOption, 7> &priorityOptions();

// The row of priorityOptions() that a stored "priority" text selects: "Error" (nothing stored) counts as
// "normal"; any text that is not one of the seven, letter case included, selects nothing (-1).
int prioritySelection(const QString &stored);
