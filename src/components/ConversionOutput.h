#pragma once

#include <QString>

#include "components/UniqueFd.h"

// The file a conversion writes: a temporary file in the target's folder, renamed to the target only when the
// conversion ended well. A failed or stopped conversion removes it, so nothing half-written ever carries the
// target's name, and a file already under that name stays as it was until the new one is complete (and for
// good, unless it may be replaced).
//
// The temporary file is hidden (a leading dot), takes the user's usual file permissions (0666 less the umask,
// like any file the user saves) and is made with O_EXCL under a random name, so it never takes over another file.
// It is held locked while open, and making one first removes the target's partial files that nobody holds any
// more (PartialFiles.h).
class ConversionOutput
{
public:
    ConversionOutput() = default;
    // Removes the temporary file unless it was committed.
    ~ConversionOutput();

    ConversionOutput(const ConversionOutput &) = delete;
    ConversionOutput &operator=(const ConversionOutput &) = delete;

    // Creates the temporary file beside target and opens it for reading and writing. False, with a reason in error,
    // when the folder does not take a new file (missing, not writable, full).
    bool create(const QString &target, QString &error);
    int fd() const { return fd_.get(); }
    QString temporaryPath() const { return temporaryPath_; }

    // Closes the file and renames it to the target: over a file already there when replaceExisting, otherwise
    // only where nothing is under the target's name. False, with a reason in error, when closing reports a late
    // write error or the rename is refused (or finds the name taken); the temporary file is gone either way.
    bool commit(QString &error, bool replaceExisting);
    // Closes and removes the temporary file; harmless when there is none.
    void discard();

private:
    UniqueFd fd_;
    QString target_;
    QString temporaryPath_;
};
