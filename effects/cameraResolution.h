#pragma once
// Fits its camera's drawing area to a centred 9:16 portrait rectangle: bars at the sides of a
// wider screen, at top and bottom of a narrower one.
#include "engine/core/Component.h"

class cameraResolution : public engine::Component {
  public:
    // Sets the viewport of the camera on this object from the screen size at that time.
    void awake() override;
    // A phone's screen keeps its shape, so fitting at creation is all it ever needs; a desktop
    // window can be resized or made full screen, so the fitting runs again on each change of
    // the screen's size, before the frame is drawn.
    void update() override;

  private:
    void fit();
    int fittedWidth_ = 0, fittedHeight_ = 0;  // the screen the viewport was last fitted to
};
