// Leaving a game for the menu in the real play scene: the menu button saves the player's record
// before anything fades, or in McGoose mode puts the everyday skins back instead, and the menu
// loads once the fade has run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "engine/audio/AudioSource.h"
#include "tests/play/InPlay.h"

namespace {

// Plays a game to its end in SetUp and hands each test the menu button, ready to be pressed. The
// tests then change the inventory, click, and read the save file at once, before any frame runs,
// so a save that was put off would be missed. One test goes on through the fade to the scene
// change; the parameterised one repeats the press with McGoose mode on and off.
struct LeavingForTheMenu : InPlay {
    engine::Button* menuButton = nullptr;
    void SetUp() override {
        InPlay::SetUp();
        playThroughTheIntro();
        score().score = 3;
        ender().GameOver();
        // The button is dereferenced below, so the wait has to succeed first; the assertion leaves
        // SetUp if it does not.
        ASSERT_TRUE(framesUntil([&] { return scene().find("Menu Button") != nullptr; }))
            << "the game-over screen never offered the menu";
        menuButton = scene().find("Menu Button")->getComponent<engine::Button>();
    }
};

TEST_F(LeavingForTheMenu, TheRecordIsOnDiskBeforeTheFadeAndTheMenuIsAskedForAfterIt) {
    inventory().gameCurrency = 4321;  // changed after the game end's own save
    menuButton->click();
    auto saved = saveFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["gameCurrency"], 4321) << "saved at the press, before the scene changes";

    engine::AudioSource* music = ender().gameOverMusic;
    ASSERT_NE(music, nullptr);
    const float loud = music->volume();
    ASSERT_GT(loud, 0);
    seconds(ender().timeTilLoad / 2);
    // Half the volume at half the time means an even fade, within 0.05.
    EXPECT_NEAR(music->volume(), loud / 2, 0.05f) << "the game-over music fades as it goes";
    EXPECT_FALSE(engine::scenes().applyPending()) << "the menu is asked for only after the fade";
    // The extra 0.05 s carries the clock past the end of the fade instead of stopping right on it.
    seconds(ender().timeTilLoad / 2 + 0.05f);
    // The call carries out a waiting scene change and reports whether there was one. The button
    // and the music belong to the play scene, so nothing after this line uses them.
    ASSERT_TRUE(engine::scenes().applyPending()) << "the menu scene replaces the play scene";
    EXPECT_EQ(scene().name(), "PP_MainMenu");
}

struct LeaveCase {
    const char* name;
    bool mcGoose;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in its
// messages instead of raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingWithSkins : public LeavingForTheMenu,
                         public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingWithSkins, McGooseModeRevertsTheSkinsAndEveryOtherGameKeepsThem) {
    data::AssetRegistry& assets = data::assets();
    // If the special and the default skins were the same objects, both cases would expect the same
    // result and prove nothing.
    ASSERT_NE(assets.mcGooseDuck(), assets.defaultDuck());
    ASSERT_NE(assets.mcGooseBall(), assets.defaultBall());
    // Both cases wear the McGoose skins, so the mode flag alone decides what the press leaves
    // equipped.
    inventory().equippedDuckSkin = assets.mcGooseDuck();
    inventory().equippedBallSkinOne = inventory().equippedBallSkinTwo = assets.mcGooseBall();
    assets.gameInfo().mcGooseMode = GetParam().mcGoose;
    inventory().gameCurrency = 77;

    menuButton->click();
    DuckObject* duckWanted = GetParam().mcGoose ? assets.defaultDuck() : assets.mcGooseDuck();
    BallObject* ballWanted = GetParam().mcGoose ? assets.defaultBall() : assets.mcGooseBall();
    EXPECT_EQ(inventory().equippedDuckSkin, duckWanted);
    EXPECT_EQ(inventory().equippedBallSkinOne, ballWanted);
    EXPECT_EQ(inventory().equippedBallSkinTwo, ballWanted);
    EXPECT_FALSE(assets.gameInfo().mcGooseMode) << "the mode lasts one visit";
    auto saved = saveFile();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["gameCurrency"], 77) << "either way the record is saved at the press";
    // The file has to hold the skins as they are after the revert, so the revert must come before
    // the save. Saved the other way round, the McGoose case would find the old IDs here.
    EXPECT_EQ((*saved)["equippedDuckSkin"]["instanceID"], duckWanted->instanceID());
    EXPECT_EQ((*saved)["equippedBallSkinOne"]["instanceID"], ballWanted->instanceID());
    EXPECT_EQ((*saved)["equippedBallSkinTwo"]["instanceID"], ballWanted->instanceID());
}

INSTANTIATE_TEST_SUITE_P(Modes, LeavingWithSkins,
                         ::testing::Values(LeaveCase{"McGoose", true}, LeaveCase{"Normal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
