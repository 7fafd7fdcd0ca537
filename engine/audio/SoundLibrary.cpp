#include "engine/audio/SoundLibrary.h"

#include <filesystem>

#include "engine/audio/PackedSound.h"
#include "engine/platform/Files.h"

namespace engine {

std::shared_ptr<AudioClip> SoundLibrary::get(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // Only the headers now: a device decodes or streams the samples when the clip first plays,
    // so start-up and the silent backend read none.
    // The page ships its short sounds packed (engine/audio/PackedSound.h); the desktop, WAVs.
    const std::string base = soundDir() + "/" + name;
    const std::string packed = base + packed_sound::kExtension;
    std::error_code ec;
    auto clip = AudioClip::openWav(std::filesystem::exists(packed, ec) ? packed : base + ".wav");
    if (!clip) clip = std::make_shared<AudioClip>();
    clip->name = name;
    return clips_.emplace(name, clip).first->second;
}

}  // namespace engine
