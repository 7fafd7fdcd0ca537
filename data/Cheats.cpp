/*
 * Carries out the cheats on the wallet and the inventory, each ending in the shared activated()
 * sound. Targets that are not set are skipped, and the sound still plays. The skin cheats change
 * the inventory first and save once at the end, not after each skin.
 */
#include "data/Cheats.h"

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"

void Cheats::activated() {
    if (cheatActivated) cheatActivated->play();
}

void Cheats::AddDosh() {
    if (updateWallet.AddGems) updateWallet.AddGems(100, false);
    activated();
}

void Cheats::MaxGems() {
    if (updateWallet.AddGems) updateWallet.AddGems(99999, false);
    activated();
}

void Cheats::AddAllBallSkins() {
    if (inventory && ballList) {
        for (BallObject* skin : ballList->ballSkins) inventory->AddBallSkin(skin, 1);
        inventory->Save();
    }
    activated();
}

void Cheats::AddAllDuckSkins() {
    if (inventory && duckList) {
        for (DuckObject* skin : duckList->duckSkins) inventory->AddDuckSkin(skin, 1);
        inventory->Save();
    }
    activated();
}

void Cheats::ClearInventory() {
    if (inventory) {
        // Both collections are emptied before the starters go back in, and the save follows, so
        // the emptied state is not saved in between.
        inventory->unlockedBallSkins.clear();
        inventory->unlockedDuckSkins.clear();
        if (defaultBall) inventory->AddBallSkin(defaultBall, 1);
        if (defaultDuck) inventory->AddDuckSkin(defaultDuck, 1);
        inventory->Save();
    }
    activated();
}
