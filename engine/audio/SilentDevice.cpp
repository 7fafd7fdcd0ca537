/*
 * Lists the voices it hands out without owning them, so update() can run their clocks and the
 * destructor can cut their link back.
 */
#include "engine/audio/SilentDevice.h"

#include "engine/audio/SilentVoice.h"

namespace engine {

SilentDevice::~SilentDevice() {
    for (SilentVoice* voice : voices_) voice->detach();
}

std::unique_ptr<AudioVoice> SilentDevice::createVoice() {
    auto voice = std::make_unique<SilentVoice>(this);
    voices_.push_back(voice.get());
    return voice;
}

void SilentDevice::update(float dt) {
    for (SilentVoice* voice : voices_) voice->advance(dt);
}

}  // namespace engine
