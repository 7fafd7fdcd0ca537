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
