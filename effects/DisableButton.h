#pragma once
// Lets touches pass through a button without changing its look.
#include "engine/core/Component.h"

namespace engine {
class Button;
}

class DisableButton : public engine::Component {
  public:
    engine::Button* button = nullptr;  // on this object, found when the scene starts

    // Clears the touch-hit flag of the button's target image (the image on its object).
    void Disable();

    void start() override;
};
