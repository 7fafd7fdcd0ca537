#pragma once
// Music and sound-effect registries: muting sets volumes to 0, unmuting restores each source's
// registered volume. Each registry is a pair of lists aligned by index; a source and the volume
// it had when added always enter and leave together.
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

    // The two mute buttons: toggle the setting, apply it, save the inventory. Unmuting music
    // brings back only the source on the object named "Main Menu"; the others return with the
    // next music cross-fade.
    void MuteMusic();
    void MuteSFX();
    // An advertisement's start and end: silence the music and give it back, unless the player
    // has muted it. Effects and the saved settings are left alone.
    void AdMute();
    void AdUnMute();

    // Appends the source with its current volume, then silences it while effects are muted.
    void AddSFXSource(engine::AudioSource* source);
    // Takes the source out with the volume at its own position; false if it was not there.
    bool RemoveSFXSource(engine::AudioSource* source);

    // Registers every source on the objects labelled "Music", then "SFX", as they are now.
    void awake() override;
    // Applies the settings as loaded for the scene.
    void start() override;

  private:
    bool musicMuted() const;
    bool sfxMuted() const;
    void registerLabel(const char* label, std::vector<engine::AudioSource*>& sources,
                       std::vector<float>& volumes, bool muted);
};
