#pragma once
// Draws the experience bar's fill up to its moving tip. The level system moves the tip between
// -x0 (empty) and +x0 (full); the fill image shows the part left of it.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ExpBarFill : public engine::Component {
  public:
    engine::Image* fill = nullptr;      // centred on the tip's parent
    engine::GameObject* tip = nullptr;  // the level system's expBar

    void update() override;
};
