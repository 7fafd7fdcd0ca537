#pragma once
// Turns the ball's picture in its direction of travel.
#include "engine/core/Component.h"

class gameOver;

class ballSpin : public engine::Component {
  public:
    float minimumSpinSpeed = 0;  // degrees per second
    float maximumSpinSpeed = 0;
    float spinDirection = 0;
    float spinSpeed = 0;
    gameOver* gameOverScript = nullptr;

    void BallSpin(float newPosition, float previousPosition);

    void start() override;
    void recycle() override;
    void update() override;
};
