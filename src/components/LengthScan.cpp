/*
 * Runs the frame count as background work from construction on; a found count is posted back so
 * that done runs on the owner's thread, and a failed, uncancelled scan only logs a warning.
 */
#include "components/LengthScan.h"

#include "components/EngineLog.h"

LengthScan::LengthScan(UniqueFd fd, QObject *owner, Done done) : fd_(std::move(fd)), work_(owner)
{
    work_.start([fd = fd_.get(), done = std::move(done)](BackgroundWork::Task &task) {
        const std::optional<Mp3Scan> scan = Mp3Decoder::scan(fd, task.cancelFlag());
        if (scan)
            task.post([done, found = *scan] { done(found); });
        else if (!task.cancelled())
            qCWarning(lcEngine) << "the length scan found no frames; the estimated length stays";
    });
}
