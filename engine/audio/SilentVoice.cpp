#include "engine/audio/SilentVoice.h"

#include "engine/audio/SilentDevice.h"

namespace engine {

SilentVoice::~SilentVoice() {
    if (device_) device_->forget(this);
}

}  // namespace engine
