#pragma once
// The boundary between two games in the same scene: ends a game when the duck is hit, resets
// the field for the next one, or leaves for the menu.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class InventoryObject;
class GameInfoObject;
class DuckTapControl;
class TapTutorialFader;
class MusicSwitcher;
class SoundController;
class CollectableSpawnerNew;
class SaveDataObject;
class ballSpawner;
class scoreHandler;
class ServicesManager;
class Panner;
class Spin;

class gameOver : public engine::Component {
  public:
    bool gameCanEnd = true;
    InventoryObject* inventory = nullptr;
    // Animation
    float secondsTilGameFade = 0.2f;
    engine::GameObject* buttonBlocker = nullptr;
    engine::Text* inGameScoreCounter = nullptr;
    DuckTapControl* duckTapControl = nullptr;
    TapTutorialFader* tapTutorial = nullptr;
    std::vector<engine::Animator*> textFade;
    engine::Animator* moveOffscreen = nullptr;
    engine::Animator* fade = nullptr;
    float timeTilLoad = 0.5f;
    // Music
    engine::GameObject* gameOverMusicGameObject = nullptr;
    engine::AudioSource* gameOverMusic = nullptr;
    MusicSwitcher* musicSwitch = nullptr;
    engine::AudioSource* deathSound = nullptr;
    // Managers
    SoundController* soundController = nullptr;
    CollectableSpawnerNew* collectableSpawn = nullptr;
    SaveDataObject* saveDataOb = nullptr;
    ballSpawner* ballSpawn = nullptr;
    scoreHandler* score = nullptr;
    ServicesManager* servicesManager = nullptr;
    // Animations
    std::vector<engine::Animator*> animatorsToStopOnGameOver;
    Panner* cloudPanner = nullptr;
    float cloudPannerOriginalSpeed = 0;
    Spin* windmillSpinner = nullptr;
    float windmillSpinnerOriginalSpeed = 0;

    bool gameHasEnded = false;
    // The game-over screen (GameOverUI), bound by the scene: shown once a game has ended,
    // hidden again when the next one starts.
    struct GameOverUIHooks {
        std::function<void()> GameOver;
        std::function<void()> RestartGame;
    } gameOverUI;
    std::vector<engine::GameObject*> ballsInScene;
    ballSpawner* ballSpawnerScript = nullptr;
    scoreHandler* scoreHandlerScript = nullptr;
    GameInfoObject* gameInfo = nullptr;

    void GameOver();
    void ResetLevel();
    void LoadMenu();
    void PlayGameOverMusic();

    void start() override;

  private:
    engine::Sequence GameOverUISequence();
    engine::Sequence GamePlayUI();
    engine::Sequence LoadMainMenu();
    engine::Sequence MuteMusic();
};
