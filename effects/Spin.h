#pragma once
// Turns an object about the view axis at a constant rate (the windmill's blades).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Spin : public engine::Component {
  public:
    float spinSpeed = 0;  // degrees per second, counter-clockwise; the game end sets it to 0

    void update() override;
    void recycle() override { currentEulerAngles = {}; }

  private:
    engine::Vec3 currentEulerAngles;  // degrees; replaces the scene's orientation from frame one
};
