#pragma once

#include "components/Mp3Decoder.h"
#include "components/UniqueFd.h"
#include "core/BackgroundWork.h"

#include <functional>

class QObject;

// Counts the frames of one song off the engine's owner thread, so that a file without a length header (an
// hour-long podcast, a file of hundreds of megabytes) starts playing at once and its exact length follows. The scan
// reads through a descriptor of its own onto the file. Dropping the object (a new song, the end of the program)
// stops the scan within one read of the file, waits for it, and nothing of it arrives afterwards.
class LengthScan
{
public:
    // Called on the owner's thread with what the scan found; not called when the scan fails or is stopped.
    using Done = std::function<void(const Mp3Scan &scan)>;

    LengthScan(UniqueFd fd, QObject *owner, Done done);

    LengthScan(const LengthScan &) = delete;
    LengthScan &operator=(const LengthScan &) = delete;

private:
    // Before the work: the work ends, and its reads with it, before the descriptor closes.
    UniqueFd fd_;
    BackgroundWork work_;
};
