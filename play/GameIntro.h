#pragma once
// The play scene's opening (fade in, ready sign, whistle) and the pause with its buttons.
#include <string>

#include "engine/core/Component.h"
#include "menu/Language.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class EaseShow;
class ballSpawner;
class CollectableSpawnerNew;
class gameOver;
class InventoryObject;

class GameIntro : public engine::Component {
  public:
    ballSpawner* ballSpawn = nullptr;
    CollectableSpawnerNew* collectableSpawn = nullptr;
    engine::Animator* fade = nullptr;
    engine::GameObject* ready = nullptr;
    engine::Text* readyText = nullptr;  // says goText as the game starts
    // The start word in the four languages, picked by the record's language (a sign with no
    // record wired says the English).
    language::LocalizedText goText{{"Go!"}};
    InventoryObject* inventory = nullptr;
    engine::Animator* readyMotion = nullptr;  // "Go": a punch, then it eases away and hides
    engine::AudioSource* whistle = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* hardMusic = nullptr;
    float timeBeforeGameStarts = 1;
    bool introHasPlayed = false;

    void start() override;

  private:
    engine::Sequence Intro();
};

class PauseGame : public engine::Component {
  public:
    engine::GameObject* pauseButton = nullptr;
    engine::GameObject* unPauseButton = nullptr;
    engine::GameObject* pauseBackground = nullptr;
    EaseShow* pauseEase = nullptr;  // eases the veil and its panel in and out
    GameIntro* gameIntro = nullptr;
    gameOver* gameOverScript = nullptr;
    engine::AudioSource* backgroundMusic = nullptr;
    engine::AudioSource* hardBackgroundMusic = nullptr;
    engine::AudioSource* pauseSfx = nullptr;
    // Set on both songs at the pause, but a GameBackgroundMusic on a song sets its pitch again
    // every frame, paused or not, so with one on each song (as in play) this is never heard.
    float pausedBackgroundMusicPitch = 0.6f;

    void Pause();
    void UnPause();

    void start() override;
    void update() override;
    void onFocusChanged(bool focused) override;
};
