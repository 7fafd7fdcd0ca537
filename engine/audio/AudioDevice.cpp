/*
 * Picks the backend: OpenAL when sound is wanted and a device opens, otherwise the silent one, so
 * callers need no null check.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/platform/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::open(bool wantSound) {
    if (wantSound) {
        if (auto device = OpenAlDevice::create()) return device;
        logLine("no audio device; sound is silent");
    }
    return std::make_unique<SilentDevice>();
}

}  // namespace engine
