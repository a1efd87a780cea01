/*
 * Derives a job's output path from its input, and tells whether that output would land on the
 * input itself.
 */
#include "codec/OutputName.h"

#include <QDir>
#include <QFileInfo>

QString OutputName(const QString &input, const QString &extension)
{
    const qsizetype nameStart = input.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = input.lastIndexOf(QLatin1Char('.'));
    // For "/a.b/song", the dot at 3 lies before nameStart 5, so the whole path is kept and ".mp3"
    // is appended.
    const qsizetype stem = dot >= nameStart ? dot : input.size();
    return input.left(stem) + extension;
}

bool IsSameFile(const QString &input, const QString &output)
{
    if (QDir::cleanPath(input) == QDir::cleanPath(output)) {
        return true;
    }
    const QFileInfo in(input);
    const QFileInfo out(output);
    // canonicalFilePath gives an empty string for a missing file, hence the exists checks.
    return in.exists() && out.exists() && in.canonicalFilePath() == out.canonicalFilePath();
}
