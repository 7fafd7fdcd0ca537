#pragma once
// Drifts an object (a cloud) sideways; once it is half a screen beyond one edge it re-enters
// from the same distance beyond the other.
#include "engine/core/Component.h"

class Panner : public engine::Component {
  public:
    float panSpeed = 0;  // world units per second along x; the game end sets it to 0

    void update() override;

  private:
    float screenWidth = 0;  // world x of the screen's right edge, measured every frame
};
