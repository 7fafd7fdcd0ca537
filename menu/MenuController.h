#pragma once
// The menu scene's navigator: one panel at a time, switched behind a fade to black, the menu
// music cross-faded by volume, the gem and best-score texts kept current, and the game started
// by fading out and loading the play scene.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class InventoryObject;
class MenuFade;

class MenuController : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    float audioFadeDuration = 0.3f;  // seconds of every music cross-fade
    engine::GameObject* mainMenu = nullptr;
    engine::Text* currencyCounterText = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::GameObject* capsuleDot = nullptr;
    engine::AudioSource* mainMusic = nullptr;
    float mainMusicVolume = 0;  // recorded when the object is created
    // The skin carousel lives in a higher layer; the scene binds these. An unset hook does
    // nothing, and an unset menuNumber reads as the duck page (0).
    struct SkinCarouselHooks {
        std::function<int()> menuNumber;        // 0 ducks, 1 balls, 2 backgrounds
        std::function<void()> UpdateSkinIcons;  // starts the icon refresh on the carousel
        std::function<void()> UpdateButton;
    } skinSelectionMenu;
    engine::GameObject* skinMenu = nullptr;
    engine::GameObject* equipDuckButton = nullptr;
    engine::GameObject* equipBallButton = nullptr;
    engine::AudioSource* skinMusic = nullptr;
    float skinMusicVolume = 0;  // recorded when the object is created
    engine::GameObject* settingsMenu = nullptr;
    engine::GameObject* mainScreenSettingsMenu = nullptr;
    engine::GameObject* capsuleMenu = nullptr;
    // The capsule crank, bound by the scene: lets it be turned again (sets its canSpin).
    std::function<void()> allowCapsuleSpin;
    engine::AudioSource* capsuleMusic = nullptr;
    float capsuleMusicVolume = 0;  // recorded when the object is created
    MenuFade* menuFade = nullptr;  // found on this object when the scene starts
    engine::GameObject* cheatMenu = nullptr;
    engine::GameObject* creepyPastaMenu = nullptr;
    engine::AudioSource* creepyMusic = nullptr;
    engine::GameObject* languageMenu = nullptr;
    engine::GameObject* creditsMenu = nullptr;
    // Set by the fade once the screen is dark; cleared by the switch that waited for it.
    bool menuReadyToLoad = false;
    std::vector<engine::GameObject*> menus;  // every object a switch hides

    // Fades out and loads the play scene. Only the first call does anything: a second press
    // during the fade must not load the scene twice.
    void StartGame();
    void LoadMainMenu();
    void LoadSkinMenu();
    void LoadSettingsMenu();
    void LoadCapsuleMenu();
    void LoadCheatMenu();
    void LoadCreepyMenu();

    // The switches themselves, without music; the caller starts the returned sequence.
    engine::Sequence MainMenu();
    engine::Sequence SkinMenu();
    engine::Sequence SettingsMenu();
    engine::Sequence CapsuleMenu();
    engine::Sequence CheatMenu();
    engine::Sequence LoadCreepy();

    // Page changes inside a panel, with no fade.
    void LoadDucksSkins();
    void LoadBallSkins();
    void LoadLanguageMenu();
    void LoadCreditsMenu();
    void ReturnToSettingsMenu();

    void awake() override;
    void start() override;

  private:
    engine::Sequence CrossFade(engine::AudioSource* rising, float fullVolume,
                               engine::AudioSource* falling1, engine::AudioSource* falling2);
    engine::Sequence CreepyFadeOut();
    engine::Sequence _StartGame();
    // Every switch: darken, wait for the dark, start clearing, then the switch's own steps.
    engine::Sequence Switch(std::function<void()> ownSteps);
    void startFade(engine::Sequence fade);
    void hideMenus();
    void refreshTexts();
    void showCapsuleDotByGems();
    bool musicMuted() const;

    bool gameStarting_ = false;
    std::vector<engine::SequenceHandle> fades_;  // the music fades started so far
};
