#pragma once
// The sounds of a button: one when it is pressed, another when it is released.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class ButtonSFX : public engine::Component {
  public:
    engine::AudioSource* pressedStateSFX = nullptr;
    engine::AudioSource* releasedStateSFX = nullptr;

    // Bound to the button's press and release events; each plays its sound from the start.
    void ButtonPressed();
    void ButtonReleased();
};
