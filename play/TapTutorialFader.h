#pragma once
// The picture explaining the two tap controls; fades away once the player has tapped.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

class TapTutorialFader : public engine::Component {
  public:
    bool hasTapped = false;
    engine::Color startColor;
    engine::Color endColor{0, 0, 0, 0};
    engine::Image* image = nullptr;
    float timeToFade = 0.5f;

    void FadeTutorial();
    void ShowTutorial();

    void start() override;

  private:
    engine::Sequence Fade(engine::Color from, engine::Color to, bool rearm);
};
