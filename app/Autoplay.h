#pragma once
// A bot that plays like a decent, fallible person, through the same controls: it looks at where
// the balls are heading and where collectables fall, steps the duck out of the way toward gems,
// presses "Play Again" when the game-over buttons show, and picks English on the first-run
// language page; every few games it goes back to the menu instead, and presses the menu's Play
// Button once the menu lets it.
#include <optional>

#include "engine/core/Math.h"

namespace engine {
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
    float skill_;
    int cooldown_ = 0;
    int buttonWait_ = 0;
    int gamesOver_ = 0;  // game-over screens left so far
    bool touchDown_ = false;
    int lastTarget_ = -1;
};
