#pragma once
// The hit: a white flash over the field, a short hard shake of the camera and the duck blinking
// red. All of it runs on the real clock, so the game end's own timings never wait on it.
#include "engine/core/Component.h"

class gameOver;
namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace engine

class HitFeedback : public engine::Component {
  public:
    engine::GameObject* cameraObject = nullptr;
    engine::Image* flash = nullptr;  // a full-screen white image, hidden until the hit
    float shakeTime = 0.28f;
    float shakeDistance = 0.6f;  // world units at the first frame, dying away
    float flashTime = 0.3f;
    float flashAlpha = 0.8f;
    float blinkTime = 0.5f;  // the duck blinks red and white this long

    void start() override;
    void update() override;

  private:
    engine::Sequence Shake();
    gameOver* ender_ = nullptr;
    engine::SpriteRenderer* look_ = nullptr;
    bool wasOver_ = false;
};
