#pragma once
// Squash and stretch: the ball's picture flattens for a moment on every landing.
#include "engine/core/Component.h"

class ballMovement;

class LandingSquash : public engine::Component {
public:
    float squashTime = 0.2f;  // seconds for the whole squash and spring back
    float amount = 0.28f;     // how much flatter it gets at the deepest point

    void start() override;
    void update() override;

private:
    ballMovement* ball_ = nullptr;
    bool wasBouncing_ = false;
    float t_ = -1;
};

// A shake of the camera and a flash of the duck when the game ends.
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
