#pragma once
// Grows an interface object in with a little overshoot each time it appears, and can sound a
// cue as it does. It sits on an object that stays shown and watches its target, so the target
// is already small on the first frame it is drawn again.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class PopOnShow : public engine::Component {
  public:
    engine::GameObject* target = nullptr;
    float fromScale = 0.4f;  // share of the target's authored scale it grows from
    float duration = 0.4f;   // seconds of game time
    engine::AudioSource* sound = nullptr;

    void start() override;
    void update() override;

  private:
    float baseX_ = 1, baseY_ = 1;
    bool wasShown_ = false;
    float time_ = 0;
};
