#pragma once
// Moves a button's label down with the face whenever the face shows a pressed sprite, so the
// text stays on the face when it is pushed onto its bottom edge.
#include "engine/core/Component.h"

namespace engine {
class Image;
}

class PressedLabel : public engine::Component {
  public:
    engine::Image* face = nullptr;
    float drop = 12;  // reference pixels the pressed face sits lower

    void start() override;
    void update() override;

  private:
    float restY_ = 0;
};
