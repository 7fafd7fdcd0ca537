#pragma once
// The full-screen fade to black behind every menu switch, and the handshake that tells the
// menu controller the screen is dark.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class MenuController;

class MenuFade : public engine::Component {
  public:
    MenuController* menuController = nullptr;
    engine::GameObject* faderObject = nullptr;  // the overlay; catches touches while shown
    engine::Animator* fader = nullptr;          // triggers "Is Fading" and "Is Reappearing"
    float timeToWaitAfterFade = 0;              // seconds each of the two animations takes

    // Darkens, then sets menuController->menuReadyToLoad and waits one frame.
    engine::Sequence FadeToBlack();
    // Clears, then hides the overlay.
    engine::Sequence FadeFromBlack();

    void start() override;

  private:
    int darkenings_ = 0;  // FadeToBlack calls so far
};
