#pragma once
// A sparkle that turns slowly and pulses, so a still star reads as glitter.
#include "engine/core/Component.h"

class Twinkle : public engine::Component {
  public:
    float spinSpeed = 90;  // degrees per second
    float pulseSpeed = 5;  // radians per second
    float pulseAmount = 0.35f;
    float phase = 0;  // offsets a group of sparkles from each other

    void start() override;
    void update() override;

  private:
    float baseScale_ = 1;
    float t_ = 0;
};
