#pragma once
// Squash and stretch: the ball flattens on the pad at the frame it lands, then springs taller and
// settles. It sits on the ball's non-turning root, so the squash stays level while the picture
// below it spins.
#include "engine/core/Component.h"

class ballMovement;

class LandingSquash : public engine::Component {
  public:
    float squashTime = 0.22f;  // seconds for the whole squash and spring back
    float amount = 0.3f;       // how much flatter it is at the contact
    float radius = 0.77f;      // world units from the centre to the bottom of the picture

    void start() override;
    void recycle() override;
    void update() override;

  private:
    ballMovement* ball_ = nullptr;
    bool wasBouncing_ = false;
    float t_ = -1;
};
