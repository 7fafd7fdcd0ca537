#include "menu/SoundController.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// The registries hold plain pointers, and a registered object may have been removed from the
// scene since; a pointer is only followed once the scene vouches for it.
class LiveSources {
  public:
    explicit LiveSources(const engine::Scene& scene) {
        for (engine::AudioSource* s : scene.findComponents<engine::AudioSource>(true))
            live_.insert(s);
    }
    bool has(const engine::AudioSource* s) const { return live_.count(s) != 0; }

  private:
    std::unordered_set<const engine::AudioSource*> live_;
};

void silence(const std::vector<engine::AudioSource*>& sources, const LiveSources& live) {
    for (engine::AudioSource* s : sources)
        if (live.has(s)) s->setVolume(0);
}

}  // namespace

bool SoundController::musicMuted() const { return inventory && inventory->musicMute; }
bool SoundController::sfxMuted() const { return inventory && inventory->sfxMute; }

void SoundController::registerLabel(const char* label, std::vector<engine::AudioSource*>& sources,
                                    std::vector<float>& volumes, bool muted) {
    for (engine::GameObject* o : scene().findAllWithLabel(label)) {
        auto* source = o->getComponent<engine::AudioSource>();
        if (!source) continue;
        sources.push_back(source);
        volumes.push_back(source->volume());
        if (muted) source->setVolume(0);
    }
}

void SoundController::awake() {
    // Runs before anything lowers a registered source (the menu intro silences some of the
    // menu music when it is created), so the volumes kept are the scene's own.
    registerLabel("Music", music, originalMusicVolume, musicMuted());
    registerLabel("SFX", sfx, originalSfxVolume, sfxMuted());
}

void SoundController::start() {
    // The inventory has been loaded for this scene by now; this also catches volumes that
    // other components raised after registration.
    const LiveSources live(scene());
    if (musicMuted()) silence(music, live);
    if (sfxMuted()) silence(sfx, live);
}

void SoundController::MuteMusic() {
    if (!inventory) return;
    inventory->musicMute = !inventory->musicMute;
    const LiveSources live(scene());
    if (inventory->musicMute) {
        silence(music, live);
    } else {
        for (std::size_t i = 0; i < std::min(music.size(), originalMusicVolume.size()); ++i)
            if (live.has(music[i]) && music[i]->gameObject().name == "Main Menu")
                music[i]->setVolume(originalMusicVolume[i]);
    }
    inventory->Save();
}

void SoundController::MuteSFX() {
    if (!inventory) return;
    inventory->sfxMute = !inventory->sfxMute;
    const LiveSources live(scene());
    if (inventory->sfxMute) {
        silence(sfx, live);
    } else {
        for (std::size_t i = 0; i < std::min(sfx.size(), originalSfxVolume.size()); ++i)
            if (live.has(sfx[i])) sfx[i]->setVolume(originalSfxVolume[i]);
    }
    inventory->Save();
}

void SoundController::AdMute() {
    if (musicMuted()) return;
    const LiveSources live(scene());
    for (engine::AudioSource* s : music) {
        if (!live.has(s)) break;  // sources after a removed one keep their volume
        s->setVolume(0);
    }
}

void SoundController::AdUnMute() {
    if (musicMuted()) return;
    const LiveSources live(scene());
    for (std::size_t i = 0; i < std::min(music.size(), originalMusicVolume.size()); ++i) {
        if (!live.has(music[i])) break;
        music[i]->setVolume(originalMusicVolume[i]);
    }
}

void SoundController::AddSFXSource(engine::AudioSource* source) {
    if (!source) return;
    sfx.push_back(source);
    originalSfxVolume.push_back(source->volume());
    if (sfxMuted()) source->setVolume(0);
}

bool SoundController::RemoveSFXSource(engine::AudioSource* source) {
    const auto at = std::find(sfx.begin(), sfx.end(), source);
    if (at == sfx.end()) return false;
    const auto i = at - sfx.begin();
    if (static_cast<std::size_t>(i) < originalSfxVolume.size())
        originalSfxVolume.erase(originalSfxVolume.begin() + i);
    sfx.erase(at);
    return true;
}
