#pragma once
// A shake of the camera and a flash of the duck when the game ends.
#include "engine/core/Component.h"

class gameOver;
namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class HitFeedback : public engine::Component {
  public:
    engine::GameObject* cameraObject = nullptr;
    float shakeTime = 0.35f;
    float shakeDistance = 0.3f;  // world units
    float flashTime = 0.5f;

    void start() override;
    void update() override;

  private:
    engine::Sequence Shake();
    gameOver* ender_ = nullptr;
    engine::SpriteRenderer* look_ = nullptr;
    bool wasOver_ = false;
};
