#pragma once
// Music and sound-effect registries: muting sets volumes to 0, unmuting restores each source's
// registered volume.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class InventoryObject;

class SoundController : public engine::Component {
public:
    InventoryObject* inventory = nullptr;
    std::vector<engine::AudioSource*> music;
    std::vector<float> originalMusicVolume;
    std::vector<engine::AudioSource*> sfx;
    std::vector<float> originalSfxVolume;
};
