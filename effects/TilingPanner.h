#pragma once
// An endless strip: the object's sprite plus a copy on either side, moved sideways and set
// back by one sprite width whenever it has travelled that far.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class TilingPanner : public engine::Component {
  public:
    float panSpeed = 0;  // world units per second along x; negative moves left

    // Builds the two copies, edge to edge with the object.
    void start() override;
    void update() override;

  private:
    engine::GameObject& makeCopy(const char* name, float offset);

    float spriteWidth = 0;       // the sprite's width at scale 1
    engine::Vec2 originalSize;   // the object's scale relative to its parent, from the scene
    float originalLocation = 0;  // world x at scene start: where a wrap lands
    float panLocation = 0;       // world x of the right copy at scene start: the wrap limit
    engine::SpriteRenderer* centerSpriteRend = nullptr;
    engine::GameObject* leftGameObject = nullptr;
    engine::SpriteRenderer* leftSpriteRend = nullptr;
    engine::GameObject* rightGameObject = nullptr;
    engine::SpriteRenderer* rightSpriteRend = nullptr;
};
