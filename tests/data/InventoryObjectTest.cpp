/*
 * Checks the player's record by itself: adding and counting skins, deciding what is owned, loading
 * with and without a file, and resetting. The tests work on the single record held by the asset
 * registry and expect it to start empty, with no save file in the data folder. Changes stay in
 * memory until Save() hands them to a writer, so the file's text is read through a helper that
 * waits for that writer. Skins come from the shipped catalogue by ID, and the expected slots
 * depend on those IDs.
 */
#include <gtest/gtest.h>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DatabaseObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "tests/data/DataTestSupport.h"

namespace datatest {
namespace {

// The pointers these helpers return belong to the registry; tests compare them by address and
// never free them.
class InventoryObjectTest : public DataTest {
  protected:
    DuckObject* duck(int id) const { return data::assets().database().duckSkins.at(id); }
    BallObject* ball(int id) const { return data::assets().database().ballSkins.at(id); }
};

// Slots keep the order in which skins were first added, not ID order. Adding 3, 1 and then 3 again
// gives two slots, with ID 3 first at 1 + 2 = 3.
TEST_F(InventoryObjectTest, AddingAnOwnedSkinRaisesItsAmountInPlace) {
    InventoryObject& inv = inventory();
    EXPECT_TRUE(inv.AddDuckSkin(duck(3), 1));
    EXPECT_TRUE(inv.AddDuckSkin(duck(1), 1));
    EXPECT_TRUE(inv.AddDuckSkin(duck(3), 2));
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 2u);
    EXPECT_EQ(inv.unlockedDuckSkins[0].ID, 3);
    EXPECT_EQ(inv.unlockedDuckSkins[0].skin, duck(3));
    EXPECT_EQ(inv.unlockedDuckSkins[0].amount, 3);
    EXPECT_EQ(inv.unlockedDuckSkins[1].ID, 1);
    EXPECT_EQ(inv.unlockedDuckSkins[1].amount, 1);

    EXPECT_TRUE(inv.AddBallSkin(ball(2), 1));
    ASSERT_EQ(inv.unlockedBallSkins.size(), 1u);
    EXPECT_EQ(inv.unlockedBallSkins[0].ID, 2);  // IDs come from the ball catalogue
}

// Each refusal returns false, leaves the lists as they were and logs one line, the null skin
// included.
TEST_F(InventoryObjectTest, SkinOutsideTheCatalogueIsNotAdded) {
    InventoryObject& inv = inventory();
    DuckObject stranger;
    stranger.skinName = "Stranger";
    EXPECT_FALSE(inv.AddDuckSkin(&stranger, 1));
    // The parameter's type lets a duck through, so only the lookup in the ball catalogue can
    // refuse it.
    EXPECT_FALSE(inv.AddBallSkin(duck(0), 1));  // a duck is not in the ball catalogue
    EXPECT_FALSE(inv.AddDuckSkin(nullptr, 1));
    EXPECT_TRUE(inv.unlockedDuckSkins.empty());
    EXPECT_TRUE(inv.unlockedBallSkins.empty());
    EXPECT_EQ(logLinesWith("cannot add"), 3);
}

TEST_F(InventoryObjectTest, OwnershipIsDecidedByName) {
    InventoryObject& inv = inventory();
    inv.AddDuckSkin(duck(2), 1);
    // The copy has another address, so the match below can't come from comparing pointers.
    DuckObject lookalike = *duck(2);  // another object carrying the same skinName
    EXPECT_TRUE(inv.HasDuckSkin(&lookalike));
    lookalike.skinName += " ";  // exact, case-sensitive text
    EXPECT_FALSE(inv.HasDuckSkin(&lookalike));
    EXPECT_FALSE(inv.HasDuckSkin(duck(1)));
    // Duck 2 is owned and ball 2 is not: the same ID in one list says nothing about the other.
    EXPECT_FALSE(inv.HasBallSkin(ball(2)));
    EXPECT_FALSE(inv.HasDuckSkin(nullptr));
    // A slot whose skin did not come back is skipped rather than read.
    inv.unlockedDuckSkins.emplace_back(5, nullptr, 1);
    // The slot's ID matches duck 5, but ownership goes by the skin's name and this slot has no
    // skin to take it from.
    EXPECT_FALSE(inv.HasDuckSkin(duck(5)));
}

// A load that finds no file fills the record in memory: one of each starter, both equipped, the
// ball in both fields.
TEST_F(InventoryObjectTest, NewPlayerGetsBothStartersEquipped) {
    InventoryObject& inv = inventory();
    ASSERT_FALSE(inv.CheckData());
    inv.Load();
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 1u);
    ASSERT_EQ(inv.unlockedBallSkins.size(), 1u);
    EXPECT_EQ(inv.unlockedDuckSkins[0].ID, 0);
    EXPECT_EQ(inv.unlockedDuckSkins[0].skin, inv.defaultDuckSkin);
    EXPECT_EQ(inv.unlockedDuckSkins[0].amount, 1);
    EXPECT_EQ(inv.unlockedBallSkins[0].ID, 0);
    EXPECT_EQ(inv.unlockedBallSkins[0].amount, 1);
    EXPECT_EQ(inv.equippedDuckSkin, data::assets().defaultDuck());
    EXPECT_EQ(inv.equippedBallSkinOne, data::assets().defaultBall());
    EXPECT_EQ(inv.equippedBallSkinTwo, data::assets().defaultBall());
    EXPECT_FALSE(inv.CheckData());  // the file is not written until the first save
    EXPECT_TRUE(inv.Save());
    // Asked straight after Save() with no wait in the test, so a save just queued must already
    // count as existing data.
    EXPECT_TRUE(inv.CheckData());
}

// A scene start reads the file right after the last scene's saves were handed to the writer:
// it must find the last of them, not the file as it was before.
TEST_F(InventoryObjectTest, ALoadRightAfterSavesReadsTheLastOfThem) {
    InventoryObject& inv = inventory();
    inv.Load();
    for (int score = 1; score <= 5; ++score) {
        inv.highScore = score;
        ASSERT_TRUE(inv.Save());
    }
    // Wipes the score from memory, so the 5 below can only have come from the file.
    inv.ResetInventory();
    inv.Load();
    EXPECT_EQ(inv.highScore, 5);
}

// Starting in the menu and then playing, both before the first save, loads a missing file twice.
TEST_F(InventoryObjectTest, ASecondLoadWithNoFileDoesNotCountTheStartersAgain) {
    InventoryObject& inv = inventory();
    inv.Load();
    inv.Load();
    ASSERT_EQ(inv.unlockedDuckSkins.size(), 1u);
    ASSERT_EQ(inv.unlockedBallSkins.size(), 1u);
    // Would be 2 if the second load added a starter to the one already held.
    EXPECT_EQ(inv.unlockedDuckSkins[0].amount, 1);
    EXPECT_EQ(inv.unlockedBallSkins[0].amount, 1);
}

TEST_F(InventoryObjectTest, ResetClearsProgressAndSettingsButNotSkinsInUse) {
    InventoryObject& inv = inventory();
    inv.Load();
    inv.AddDuckSkin(duck(4), 1);
    inv.equippedDuckSkin = duck(4);
    inv.equippedBallSkinOne = inv.equippedBallSkinTwo = ball(3);
    // From here on each value differs from what the reset should leave, so a member the reset
    // forgets shows up below.
    inv.gameCurrency = 500;
    inv.highScore = 77;
    inv.playTimeSeconds = 5;
    inv.playTimeMinutes = 6;
    inv.playTimeHours = 7;
    inv.deathCount = 9;
    inv.capsulePlayed = 4;
    inv.lifetimeGemsCollected = 900;
    inv.playerLevel = 8;
    inv.currentExperiencePoints = 12.5f;
    inv.lifetimeExperiencePoints = 99.5f;
    inv.sfxMute = inv.musicMute = true;
    inv.language = "Japanese";
    ASSERT_TRUE(inv.Save());
    // Taken before the reset and compared at the end, to show that the reset queued no save.
    const std::string saved = readSave();

    inv.ResetInventory();
    EXPECT_TRUE(inv.unlockedDuckSkins.empty());
    EXPECT_TRUE(inv.unlockedBallSkins.empty());
    EXPECT_EQ(inv.gameCurrency, 0);
    EXPECT_EQ(inv.highScore, 0);
    EXPECT_EQ(inv.playTimeSeconds, 0);
    EXPECT_EQ(inv.playTimeMinutes, 0);
    EXPECT_EQ(inv.playTimeHours, 0);
    EXPECT_EQ(inv.deathCount, 0);
    EXPECT_EQ(inv.capsulePlayed, 0);
    EXPECT_EQ(inv.lifetimeGemsCollected, 0);
    // Levels start at 1, so this is the one number that does not go back to zero.
    EXPECT_EQ(inv.playerLevel, 1);
    EXPECT_EQ(inv.currentExperiencePoints, 0);
    EXPECT_EQ(inv.lifetimeExperiencePoints, 0);
    EXPECT_FALSE(inv.sfxMute);
    EXPECT_FALSE(inv.musicMute);
    EXPECT_EQ(inv.language, "English");
    // Still equipped although the emptied list no longer holds it; the reset does not tie the two
    // together.
    EXPECT_EQ(inv.equippedDuckSkin, duck(4));
    EXPECT_EQ(inv.equippedBallSkinOne, ball(3));
    EXPECT_EQ(inv.defaultDuckSkin, data::assets().defaultDuck());
    EXPECT_EQ(inv.database, &data::assets().database());
    EXPECT_EQ(readSave(), saved);  // in memory only
}

}  // namespace
}  // namespace datatest
