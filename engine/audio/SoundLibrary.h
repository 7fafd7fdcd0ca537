#pragma once
// Named sound clips: "bounce" is sounds/bounce.wav, synthesised at build time (in the page,
// sounds/bounce.pps, the same samples packed).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SoundLibrary {
  public:
    // Loaded once; a missing file gives an empty, zero-length clip after one log line, so
    // the game plays on in silence rather than stopping.
    std::shared_ptr<AudioClip> get(const std::string& name);

  private:
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

SoundLibrary& sounds();  // the current run's (see engine/runtime/Runtime.h)

}  // namespace engine
