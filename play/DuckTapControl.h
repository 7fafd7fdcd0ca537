#pragma once
// Steps the duck one location left or right in a short glide, from the two tap controls and
// the arrow keys.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
class locationSpawner;
class gameOver;
class DuckHop;

class DuckTapControl : public engine::Component {
  public:
    locationSpawner* locSpawn = nullptr;
    gameOver* gameOverScript = nullptr;
    float timeTakenToMove = 0.12f;
    engine::AudioSource* moveSfx = nullptr;
    DuckHop* hop = nullptr;  // the picture's hop; the duck object itself only glides
    const std::vector<engine::GameObject*>* locations = nullptr;  // the spawner's, shared
    bool isMoving = false;
    engine::GameObject* startPosition = nullptr;
    int startPositionID = 0;
    engine::GameObject* currentPosition = nullptr;
    int currentPositionID = 0;
    engine::GameObject* newPosition = nullptr;
    int newPositionID = 0;

    void MoveLeft();
    void MoveRight();
    void MoveToCenter();
    void GameOver();

    void start() override;
    void update() override;

  private:
    engine::Sequence Setup();
    engine::Sequence Glide(bool withSound);
    int count() const { return locations ? static_cast<int>(locations->size()) : 0; }
    bool ready() const { return locations && currentPosition; }
};
