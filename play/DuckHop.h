#pragma once
// The duck's step as the player sees it: a crouch, a hop along the glide, a squash on landing.
// It moves only the duck's picture (a child of the duck), so the duck itself stays exactly where
// the glide puts it, which is where the balls aim.
#include <functional>

#include "engine/core/Component.h"

class DuckHop : public engine::Component {
  public:
    float hopHeight = 0.7f;              // world units at the top of the hop
    float crouchShare = 0.22f;           // share of the glide spent crouching before the take-off
    float crouch = 0.16f;                // how much wider and lower the crouch is
    float stretch = 0.1f;                // how much taller and thinner it is in the air
    float landSquash = 0.24f;            // how much flatter it is on touching down
    float settleTime = 0.16f;            // seconds of squash and spring back after the glide
    float footDepth = 1.25f;             // world units from the picture's centre down to its feet
    std::function<void(int)> onLanding;  // the location it landed on: the pad dips and ripples

    // Progress `u` (0 to 1) of the glide this frame: 0 still shows the duck standing.
    void Glide(float u);
    void Land(int location);

    void start() override;
    void update() override;

  private:
    void pose(float lift, float squash);
    float baseY_ = 0;
    float settle_ = -1;
};
