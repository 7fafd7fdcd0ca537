#pragma once
// A gem or killer that falls past the duck splashes into the pond at the water line and is gone,
// instead of sliding down over the water.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class PondSplash : public engine::Component {
  public:
    float waterLine = -10.45f;  // world y where it meets the water
    engine::Template splash;    // the splash left behind, placed at the point of entry
    // Splashes that have played out and wait hidden, shared by every drop of a kind: one is
    // shown again and its animation restarted before a new one is built. A splash the template
    // builds puts itself here when it ends.
    std::shared_ptr<std::vector<engine::GameObject*>> spare;

    void update() override;
};
