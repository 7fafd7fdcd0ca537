#include "engine/audio/SoundLibrary.h"

#include "engine/platform/Files.h"

namespace engine {

std::shared_ptr<AudioClip> SoundLibrary::get(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = AudioClip::loadWav(soundDir() + "/" + name + ".wav");
    if (!clip) clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clips_.emplace(name, clip).first->second;
}

}  // namespace engine
