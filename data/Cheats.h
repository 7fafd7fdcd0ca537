#pragma once
// The cheat panel's five buttons: gems through the wallet display, every skin, or back to the
// starter skins. Each ends with the confirmation sound.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}
class InventoryObject;
class DuckListObject;
class BallListObject;
class ItemObject;

class Cheats : public engine::Component {
  public:
    InventoryObject* inventory = nullptr;
    DuckListObject* duckList = nullptr;
    BallListObject* ballList = nullptr;
    ItemObject* defaultDuck = nullptr;
    ItemObject* defaultBall = nullptr;
    engine::AudioSource* cheatActivated = nullptr;
    // The wallet display (UpdateWallet), bound by the scene: a counted reward.
    struct UpdateWalletHooks {
        std::function<void(int32_t numToAdd, bool isCollectable)> AddGems;
    } updateWallet;

    void AddDosh();          // 100 gems, counted in; not saved here
    void MaxGems();          // 99999 gems, counted up to the wallet's cap; not saved here
    void AddAllBallSkins();  // one more of every ball skin, saved
    void AddAllDuckSkins();  // one more of every duck skin, saved
    // Only the starter skins stay owned, saved; the equipped skins are left as they are.
    void ClearInventory();

  private:
    void activated();
};
