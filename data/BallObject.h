#pragma once
// A ball skin: the look and bounce sound of the balls.
#include <memory>

#include "data/ItemObject.h"
#include "engine/core/Scene.h"

namespace engine {
struct AudioClip;
}

class BallObject : public ItemObject {
  public:
    BallObject() { type = ItemType::Ball; }

    // The ball the spawner copies into the play scene; the play scene supplies it (see
    // DatabaseObject::setBallPrefabFactory), the catalogue leaves it empty.
    engine::Template ballPrefab;
    std::shared_ptr<engine::AudioClip> bounceSound;
    float bounceVolume = 0;
    bool pitchShift = true;  // vary the bounce sound's pitch
};
