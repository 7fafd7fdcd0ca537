#pragma once
// Puts the balls of a game into the field: the first when a game begins, the second a delay
// after the score reaches the second-ball threshold.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class BallObject;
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
    // Puts back what a game changed on a ball the template had set (its body's locks, its
    // sound), when a ball tree comes back from its pool for the next game.
    std::function<void(engine::GameObject&)> resetBall;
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
    // A ball of `type` with the picture of `look` hung below it, as one pooled tree: the next
    // game's balls are the last game's, not new ones. `type` is one of this spawner's own
    // templates, which outlive the kinds; the reference returned stays valid as kinds are added.
    const engine::Template& ballOf(const engine::Template& type, const BallObject* look);
    const BallObject* lookOf(bool secondBall) const;  // the equipped picture of that ball
    struct BallKind {
        const engine::Template* type;
        const BallObject* look;
        engine::Template make;
    };
    std::deque<BallKind> kinds_;          // a deque: a new kind never moves the ones handed out
    engine::Sequence pendingSecondBall_;  // created fresh per game, started by ballNumber 2
};
