/*
 * Loads the shared inventory at scene start, then fills the gaps the load left with the starter
 * skins and the catalogue. The equipped skins can also be put back to the starters, which is saved
 * when McGoose mode ends but not at quit.
 */
#include "data/SaveDataObject.h"

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

SaveDataObject& SaveDataObject::useRunAssets() {
    data::AssetRegistry& run = data::assets();
    inventory = &run.inventory();
    database = &run.database();
    defaultDuck = run.defaultDuck();
    mcGoose = run.mcGooseDuck();
    defaultBall = run.defaultBall();
    gameInfo = &run.gameInfo();
    return *this;
}

void SaveDataObject::equipDefaults() {
    inventory->equippedDuckSkin = defaultDuck;
    inventory->equippedBallSkinOne = inventory->equippedBallSkinTwo = defaultBall;
}

void SaveDataObject::start() {
    if (!inventory) {
        engine::logLine("SaveDataObject on " + gameObject().name + " has no inventory");
        return;
    }
    InventoryObject& inv = *inventory;
    inv.Load();
    // McGoose skins left from a run that ended inside McGoose mode.
    if (inv.equippedDuckSkin == mcGoose && !(gameInfo && gameInfo->mcGooseMode)) equipDefaults();
    // Must come before the AddBallSkin() and AddDuckSkin() calls below: they take a new slot's ID
    // from this catalogue and add nothing without it.
    if (!inv.database) inv.database = database;
    if (!inv.equippedDuckSkin) inv.equippedDuckSkin = defaultDuck;
    // One missing ball resets both, so a valid skin in the other place is replaced too.
    if (!inv.equippedBallSkinOne || !inv.equippedBallSkinTwo)
        inv.equippedBallSkinOne = inv.equippedBallSkinTwo = defaultBall;
    if (inv.unlockedBallSkins.empty()) inv.AddBallSkin(defaultBall, 1);
    if (inv.unlockedDuckSkins.empty()) inv.AddDuckSkin(defaultDuck, 1);
    if (!inv.defaultBallSkin) inv.defaultBallSkin = defaultBall;
    if (!inv.defaultDuckSkin) inv.defaultDuckSkin = defaultDuck;
}

void SaveDataObject::RevertMcGoose() {
    if (inventory) equipDefaults();
    if (gameInfo) gameInfo->mcGooseMode = false;
    if (inventory) inventory->Save();
}

void SaveDataObject::onApplicationQuit() {
    if (!inventory) return;
    equipDefaults();
    // No Save() follows, as it would write the emptied record over the player's file.
    inventory->ResetInventory();
}
