#include "components/LengthScan.h"

#include "components/EngineLog.h"

LengthScan::LengthScan(UniqueFd fd, Done done) : fd_(std::move(fd))
{
    thread_ = std::thread([this, done = std::move(done)] {
        const std::optional<Mp3Scan> scan = Mp3Decoder::scan(fd_.get(), cancel_);
        if (scan)
            done(*scan);
        else if (!cancel_.load())
            qCWarning(lcEngine) << "the length scan found no frames; the estimated length stays";
    });
}

LengthScan::~LengthScan()
{
    cancel_.store(true);
    thread_.join();
}
