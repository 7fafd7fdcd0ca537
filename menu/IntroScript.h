#pragma once
// The menu scene's opening: the full intro (logo, stamp and three sounds) on the first entry
// of an app run, half a second of fade on every later one. The menu stays hidden until it ends.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine
class GameInfoObject;

class IntroScript : public engine::Component {
  public:
    engine::GameObject* menuController = nullptr;  // the controller's object, with its fade
    engine::GameObject* mainMenuButtons = nullptr;
    engine::GameObject* gemsCounter = nullptr;
    engine::GameObject* bestScoreCounter = nullptr;
    engine::GameObject* logo = nullptr;
    engine::Animator* blackFade = nullptr;  // "Is Reappearing" clears it from black
    float introTimer = 0.1f;                // seconds from the clearing to the first sound
    engine::AudioSource* intro1 = nullptr;
    engine::AudioSource* intro2 = nullptr;  // the third sound
    engine::AudioSource* intro3 = nullptr;  // the main menu music, started as the menu shows
    engine::AudioSource* stamp = nullptr;
    engine::AudioSource* skinMusic = nullptr;
    engine::AudioSource* capsuleMusic = nullptr;
    engine::AudioSource* settingsMusic = nullptr;
    GameInfoObject* gameInfo = nullptr;

    // Must run after the menu controller's and the sound settings' creation: they record the
    // volumes this silences.
    void awake() override;
    void start() override;

  private:
    engine::Sequence FullIntro();
    engine::Sequence ShortIntro();
    void startMenuMusic();
    void showMenu();
};
