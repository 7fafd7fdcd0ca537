#pragma once
// The duck's small companions: its skin, its reflection, and a game-end flag for scene events.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class InventoryObject;

class SetDuckSkin : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    void start() override;
};

class DuckReflection : public engine::Component {
  public:
    engine::GameObject* duck = nullptr;
    void update() override;
};

class DuckFlags : public engine::Component {
  public:
    bool gameEnd = false;
    void GameEnd() { gameEnd = true; }
    void GameRestart() { gameEnd = false; }
};
