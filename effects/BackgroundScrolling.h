#pragma once
// A background that drifts right and down at one speed and jumps back to its parent's origin
// once it has travelled twice the tile distance.
#include "engine/core/Component.h"

class BackgroundScrolling : public engine::Component {
  public:
    float moveSpeed = 10;  // units per second on each axis

    void update() override;

  private:
    float distanceBeforeTile = 1936;  // half the local x travel before the jump back
};
