#pragma once
// A gem or killer that falls past the duck splashes into the pond at the water line and is gone,
// instead of sliding down over the water.
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class PondSplash : public engine::Component {
  public:
    float waterLine = -10.45f;  // world y where it meets the water
    engine::Template splash;    // the splash left behind, placed at the point of entry

    void update() override;
};
