#pragma once
// Puts the balls of a game into the field: the first when a game begins, the second a delay
// after the score reaches the second-ball threshold.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class InventoryObject;
class SoundController;
class ballMovement;
class locationSpawner;

class ballSpawner : public engine::Component {
  public:
    // Ball Skins
    InventoryObject* inventory = nullptr;
    // Ball Details
    engine::Template ballOneType;
    engine::Template ballTwoType;
    engine::Template ballSpawnLocationPrefab;
    float ballSpawnLocationDistance = 2.5f;
    // Sound
    SoundController* soundController = nullptr;
    // Other
    float spawnDelay = 1;
    // Animation
    bool useRippleOnBounce = false;
    std::vector<engine::Animator*> positionOneAnimators, positionTwoAnimators,
        positionThreeAnimators, positionFourAnimators, positionFiveAnimators;

    engine::SequenceHandle _SpawnSecondBall;  // the pending second-ball sequence, once started
    bool secondBallHasSpawned = false;
    int ballNumber = 0;  // 0 none, 1 first ball, 2 start the second-ball sequence
    float floorPosition = 0;
    float bounceHeight = 15;
    ballMovement* ballMovementScript = nullptr;
    locationSpawner* locationSpawnerScript = nullptr;
    engine::GameObject* newBall = nullptr;
    engine::GameObject* newBallSkin = nullptr;
    engine::GameObject* spawnLocation1 = nullptr;
    engine::GameObject* spawnLocation2 = nullptr;
    engine::GameObject* spawnLoc = nullptr;
    engine::AudioSource* ballSound = nullptr;

    void ChooseSpawnLocation(float newBounceHeight);
    void StopSecondBallFromSpawning();

    void start() override;
    void update() override;

  private:
    engine::Sequence SpawnSecondBall();
    void BuildBall(const engine::Template& type, bool secondBall);
    engine::Sequence pendingSecondBall_;  // created fresh per game, started by ballNumber 2
};
