#pragma once

#include "settings/StoredValues.h"

#include <QString>

// The "Load Directory Button" preference, as the directory panel's Load Directory reads it each time it runs.
namespace directoryload
{

// "Yes" (Load Directory to a new list) and "Error" (nothing stored) replace the playlist with the folder's files;
// any other text ("No": Add Directory to current list) adds them after the songs already listed. Letter case
// counts, as for every stored text.
inline bool loadsIntoNewList(const QString &stored)
{
    return stored == QLatin1String("Yes") || stored == stored::NotStored;
}

} // namespace directoryload
