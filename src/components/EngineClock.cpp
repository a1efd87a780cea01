/*
 * Supplies the engine clock that runs on std::chrono::steady_clock.
 */
#include "components/EngineClock.h"

namespace
{

class SteadyClock final : public EngineClock
{
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

} // namespace

const EngineClock &systemEngineClock()
{
    // Built once, on the first call.
    static const SteadyClock clock;
    return clock;
}
