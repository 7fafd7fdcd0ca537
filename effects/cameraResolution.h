#pragma once
// Fits its camera's drawing area to a centred 9:16 portrait rectangle: bars at the sides of a
// wider screen, at top and bottom of a narrower one.
#include "engine/core/Component.h"

class cameraResolution : public engine::Component {
  public:
    // Sets the viewport of the camera on this object once, from the screen size at that time.
    void awake() override;
};
