/*
 * Maps a job's outcome to the English word its row shows; None, and any value outside the enum,
 * give an empty string.
 */
#include "codec/JobOutcome.h"

QString outcomeText(JobOutcome outcome)
{
    switch (outcome) {
    case JobOutcome::None:
        return {};
    case JobOutcome::Complete:
        return QStringLiteral("Complete");
    case JobOutcome::Short:
        return QStringLiteral("Short");
    case JobOutcome::Failed:
        return QStringLiteral("Failed");
    case JobOutcome::Skipped:
        return QStringLiteral("Skipped");
    }
    return {};
}
