#pragma once
// Shows the player's level, with a star at the top level, when its scene starts.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class InventoryObject;

class UpdatePlayerLevel : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    engine::Text* levelText = nullptr;
    engine::GameObject* star = nullptr;
    int32_t maxLevel = 0;  // the level table's size

    void start() override;
};
