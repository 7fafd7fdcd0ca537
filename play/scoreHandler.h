#pragma once
// The score of the current game, its two labels, and the second-ball whistle.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class InventoryObject;
class ballSpawner;

class scoreHandler : public engine::Component {
  public:
    int score = 0;
    int scoreRequiredForSecondBall = 10;
    int collectedGems = 0;
    InventoryObject* inventory = nullptr;
    engine::AudioSource* preWhistle = nullptr;
    engine::AudioSource* spawnWhistle = nullptr;
    bool secondBallHasSpawned = false;
    ballSpawner* ballSpawnerScript = nullptr;
    engine::Text* tmpScoreCounter = nullptr;
    engine::Text* highScoreCounter = nullptr;

    // Refreshes the labels and sounds the whistles; a ball calls it after adding to `score`.
    void UpdateScore();

    void start() override;
};
