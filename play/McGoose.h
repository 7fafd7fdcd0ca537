#pragma once
// The hidden control of the main menu: the tenth press honks, equips the McGoose skins, turns
// McGoose mode on and starts a game.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
class GameInfoObject;
class MenuController;
class InventoryObject;
class DuckObject;
class BallObject;

class McGoose : public engine::Component {
  public:
    GameInfoObject* gameInfo = nullptr;
    int counter = 0;                                // presses since the last reset
    engine::GameObject* auuuoooghObject = nullptr;  // carries the honk
    engine::AudioSource* auuoooghh = nullptr;       // taken from auuuoooghObject at start
    MenuController* menuController = nullptr;
    InventoryObject* inventory = nullptr;
    DuckObject* duckSkin = nullptr;
    BallObject* ballSkin = nullptr;

    // One press. The counter is not reset by the tenth: every further press triggers again
    // (the menu controller starts the game only once).
    void IncreaseCounter();
    void ResetCounter();

    void start() override;
};
