#pragma once
// Small builders for the screens the embedded services put over the game (the test
// advertisement card, the leaderboard panel). Positions and sizes are reference pixels.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace services::ui {

// A child placed at `at` in its parent's space.
engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vec2 at);
engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Vec2 size,
                     bool touchHit);
engine::Text& text(engine::GameObject& o, const std::string& value, float fontSize,
                   engine::Vec2 box, engine::Color color);
// A button of the sprite family `family` (family, family_highlighted, ...) with a caption.
engine::Button& button(engine::GameObject& parent, const std::string& name,
                       const std::string& family, const std::string& caption, engine::Vec2 at);

}  // namespace services::ui
