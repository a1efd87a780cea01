#pragma once

#include "components/Mp3Decoder.h"
#include "components/UniqueFd.h"

#include <atomic>
#include <functional>
#include <thread>

// Counts the frames of one song on a thread of its own, so that a file without a length header (an hour-long
// podcast, a file of hundreds of megabytes) starts playing at once and its exact length follows. The scan reads
// through a descriptor of its own onto the file. Dropping the object (a new song, the end of the program) stops
// the scan within one read of the file and waits for its thread, which takes a moment at most.
class LengthScan
{
public:
    // Called on the scan's thread with what the scan found; not called when the scan fails or is stopped.
    using Done = std::function<void(const Mp3Scan &scan)>;

    LengthScan(UniqueFd fd, Done done);
    ~LengthScan();

    LengthScan(const LengthScan &) = delete;
    LengthScan &operator=(const LengthScan &) = delete;

private:
    UniqueFd fd_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
