#pragma once
// A bot that plays like a decent, fallible person, through the same controls: it looks at where
// the balls are heading and where collectables fall, steps the duck out of the way toward gems,
// presses "Play Again" when the game-over buttons show, and picks English on the first-run
// language page; every few games it goes back to the menu instead, and presses the menu's Play
// Button once the menu lets it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Input;
class Scene;
}  // namespace engine

class Autoplay {
  public:
    // skill 0..1: higher reacts sooner and errs less.
    explicit Autoplay(float skill);
    // Looks at the scene and feeds this frame's input. Call before the frame runs.
    void act(engine::Scene& scene, engine::Input& input);

  private:
    void tap(engine::Input& input, engine::Vec2 at);
    engine::Image* pressable(engine::Scene& scene, int button);
    // The objects named as each button the bot knows, and those labelled as the duck, the row
    // and each thing in the field, shown or not, looked up again only when the scene changes or
    // makes or loses objects.
    void refreshButtons(engine::Scene& scene);
    void rescan(engine::Scene& scene);
    static constexpr int kKnownButtons = 6;
    std::array<std::vector<engine::GameObject*>, kKnownButtons> named_;
    std::vector<engine::GameObject*> ducks_, rows_, balls_, killers_, gems_;
    const engine::Scene* namedScene_ = nullptr;
    uint64_t namedFrame_ = 0;
    uint64_t namedVersion_ = ~uint64_t{0};
    // Scratch of each look at the field.
    std::vector<float> danger_, lure_;
    float skill_;
    int cooldown_ = 0;
    int buttonWait_ = 0;
    int gamesOver_ = 0;  // game-over screens left so far
    bool touchDown_ = false;
    int lastTarget_ = -1;
};
