#pragma once

#include <QByteArrayView>
#include <QString>

// Gives the file at `path` the new content (making the file when there is none) so that a failure at any point
// leaves the old content whole:
// - Normally through a temporary file beside it, written, flushed and renamed over the old one.
// - Where no temporary file can be made there (a folder the user may not write in, holding a file the user
//   may), in place: the room for the new content is taken on the file first (posix_fallocate), so a full disk
//   or a size limit refuses the write before a byte of the old content is touched. Should a write fail all
//   the same (a file system that copies on write), the old bytes are put back. A file made by the write is
//   removed again when the write fails.
// Returns false, with the reason in `error`, when the new content could not be written.
bool ReplaceFileContent(const QString &path, QByteArrayView content, QString &error);
