#pragma once
// Turns an object about the vertical axis at a constant rate. A tilt about the horizontal axis
// that it gets by other means feeds back into the turn; one about the view axis does not.
#include "effects/EulerOrientation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CrazySpin : public engine::Component {
  public:
    float spinSpeed = 0;  // degrees per second

    void start() override;
    void update() override;
    // The angles last applied, degrees.
    engine::Vec3 eulerAngles() const { return currentEulerAngles; }

  private:
    engine::Vec3 currentEulerAngles;
    effects::EulerOrientation pose;
};
