#pragma once

#include "components/AudioOutput.h"
#include "components/EngineClock.h"

#include <memory>

// What the playback engine plays on and goes by, handed down from whoever builds the engine's owner. Left empty,
// it is the program's own: the sound server's default device and the system's steady clock. Tests put a fake output
// and a clock they step here, so that the windows and the transport run on the real engine without a sound server.
struct EngineSetup {
    AudioOutputFactory outputs;
    // Shared, so that the engine's clock lives as long as the engine that reads it, whoever made it.
    std::shared_ptr<const EngineClock> clock;
};
