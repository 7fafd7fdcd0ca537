#pragma once
// Makes a button's face catch touches again.
#include "engine/core/Component.h"

namespace engine {
class Image;
}

class EnableButton : public engine::Component {
  public:
    engine::Image* image = nullptr;  // on this object, found when the scene starts

    // Sets the touch-hit flag of the image on this object.
    void MakeButtonSelectable();

    void start() override;
};
