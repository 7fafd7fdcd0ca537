#pragma once
// Eases a panel in and out instead of snapping it: every picture and label under the target
// fades from and to nothing, and one object grows in with a little overshoot. It sits on an
// object that stays shown, and by default runs on the real clock, so it moves while the game is
// paused.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
struct Color;
}  // namespace engine

class EaseShow : public engine::Component {
  public:
    engine::GameObject* target = nullptr;  // shown by Show, hidden once Hide has faded it out
    engine::GameObject* pop = nullptr;     // grows in and shrinks out (optional)
    float inTime = 0.25f;                  // seconds
    float outTime = 0.18f;
    float fromScale = 0.75f;  // share of the pop object's authored scale it grows from
    bool unscaledTime = true;

    void Show();
    void Hide();
    bool shownFully() const { return k_ >= 1; }
    float amount() const { return k_; }  // 0 gone, 1 fully shown

    void start() override;
    void update() override;

  private:
    void collect(engine::GameObject& o);
    void apply();
    void setTouchable(bool on);
    struct Faded {
        engine::Color* color;
        float alpha;
    };
    std::vector<Faded> faded_;
    // The images that take touches when shown: none does while the panel fades away, so a tap
    // meant for the game behind it is not swallowed.
    std::vector<engine::Image*> touchable_;
    float baseX_ = 1, baseY_ = 1;
    float k_ = 0;
    int dir_ = 0;
    bool collected_ = false;
};
