#pragma once
// A falling gem: the duck collects it for the wallet.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class InventoryObject;
class difficulty;
class CollectableSpawnerNew;
class scoreHandler;

class GemCollectable : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    float startFallSpeed = 6;
    float endFallSpeed = 10;
    float fallSpeed = 0;
    InventoryObject* inventory = nullptr;
    difficulty* difficultyScript = nullptr;
    // The wallet display (UpdateWallet), bound by the scene: counts a collected gem in.
    struct UpdateWalletHooks {
        std::function<void(int32_t numToAdd, bool isCollectable)> AddGems;
    } updateWallet;
    CollectableSpawnerNew* spawner = nullptr;
    engine::AudioSource* pickupSFX = nullptr;
    scoreHandler* score = nullptr;
    bool canMove = false;
    bool canScore = true;

    // Seconds of game time a frozen gem waits, then fades away under the game-over screen.
    float frozenFadeDelay = 0.2f;
    float frozenFadeSeconds = 0.4f;

    // Stops it where it is when a game ends, and fades it out of the field.
    void FreezeGem();
    void DestroyGem();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void recycle() override;
};

// A falling killer: touching the duck ends the game.
class gameOver;
class Spin;

class KillCollectable : public engine::Component {
  public:
    float startFallSpeed = 10;
    float endFallSpeed = 20;
    float fallSpeed = 0;
    gameOver* gameOverScript = nullptr;
    difficulty* difficultyScript = nullptr;
    Spin* spin = nullptr;
    bool canMove = true;

    // Seconds of game time a frozen killer waits, then fades away under the game-over screen.
    float frozenFadeDelay = 0.2f;
    float frozenFadeSeconds = 0.4f;

    // Stops it and its spin where they are when a game ends, and fades it out of the field.
    void FreezeKiller();
    void DestroyCollectable();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void recycle() override;
};
