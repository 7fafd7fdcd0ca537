// The game-over screen over the real play field: the gem total it shows at each end, the saved
// level capped at the scene's own table, and the frozen drops that fade away under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "play/GemCollectable.h"
#include "progression/LevelSystemScript.h"
#include "tests/play/InPlay.h"

namespace {

// Lets drops fall in the real scene, ends the game and reads what the game-over screen shows, in
// some tests across a reset into the next game. The helpers wait for a visible result, such as a
// caught gem or the panel, instead of counting on a fixed frame. LevelCap reuses the fixture but
// writes a save file and reloads the scene, so that the level passes through the real loading
// path.
struct GameOverInPlay : InPlay {
    engine::Text* text(const char* name) {
        return scene().findAny(name)->getComponent<engine::Text>();
    }
    bool panelUp() { return scene().find("Counters") != nullptr; }
    void collectAGem() {
        // The gem starts 2.5 above the duck's height at location 2 and is left to fall on it;
        // canScore turning false is the sign of the catch, awaited with a limit of 60.
        auto* gem = drop(drops().gemCollectable, 2, duck().position().y + 2.5f)
                        .getComponent<GemCollectable>();
        ASSERT_TRUE(framesUntil([&] { return !gem->canScore; }, 60)) << "the duck missed it";
        seconds(0.5f);  // the wallet counts it in and the gem pops away
    }
    void endTheGame() {
        ender().gameCanEnd = true;
        ender().GameOver();
        ASSERT_TRUE(framesUntil([&] { return panelUp(); })) << "the screen never came up";
    }
    std::vector<engine::SpriteRenderer*> pictures(engine::GameObject& o) {
        std::vector<engine::SpriteRenderer*> out;
        // An object without a renderer of its own still contributes those of its children, at any
        // depth.
        if (auto* r = o.getComponent<engine::SpriteRenderer>()) out.push_back(r);
        for (engine::GameObject* c : o.children())
            for (engine::SpriteRenderer* r : pictures(*c)) out.push_back(r);
        return out;
    }
};

TEST_F(GameOverInPlay, TheGemTotalIsTheWalletAtEachGameEnd) {
    playQuietly();
    inventory().gameCurrency = 20;
    collectAGem();
    collectAGem();
    endTheGame();
    // The wallet was set to 20 and two gems were caught, which makes 22; the one caught after the
    // reset makes 23.
    EXPECT_EQ(text("Total Gems Text")->text, "22");

    ender().ResetLevel();
    frames(2);
    // endTheGame switched this on, so it goes off again to keep the new game running while the gem
    // falls.
    ender().gameCanEnd = false;
    collectAGem();
    endTheGame();
    EXPECT_EQ(text("Total Gems Text")->text, "23") << "the second end shows the wallet again";
}

TEST_F(GameOverInPlay, TheFrozenDropsFadeAwayBeforeThePanelAndTheNextGameStartsClear) {
    playQuietly();
    // The drops come down at the two outer locations, 0 and 4, clear of the duck in the middle, so
    // they are still falling when the game ends.
    engine::GameObject& killer = drop(drops().killerCollectables[0], 0, 4.f);
    engine::GameObject& gem = drop(drops().gemCollectable, 4, 4.f);
    frames(2);
    // The renderers are collected before the end and read again once the panel is up, so the drops
    // must fade in place and not be destroyed before the reset. After the reset these pointers are
    // no longer used.
    std::vector<engine::SpriteRenderer*> frozen = pictures(killer);
    for (engine::SpriteRenderer* r : pictures(gem)) frozen.push_back(r);
    // An empty list would let the colour loops below pass without checking a thing.
    ASSERT_GE(frozen.size(), 2u);

    ender().gameCanEnd = true;
    ender().GameOver();
    frames(1);
    for (engine::SpriteRenderer* r : frozen)
        EXPECT_EQ(r->color.a, 1) << "the player first sees what was falling";
    ASSERT_TRUE(framesUntil([&] { return panelUp(); }));
    for (engine::SpriteRenderer* r : frozen)
        EXPECT_EQ(r->color.a, 0) << r->gameObject().path() << " shows behind the panel";

    ender().ResetLevel();
    frames(1);
    EXPECT_EQ(count("Gem") + count("Kill Collectable"), 0u);
    engine::GameObject& next = drop(drops().killerCollectables[1], 2, 4.f);
    frames(1);
    // A new drop has to start opaque: the fade belongs to the old drops and must not carry over.
    for (engine::SpriteRenderer* r : pictures(next)) EXPECT_EQ(r->color.a, 1);
}

// A saved level against the scene's own table of N levels.
struct SavedLevel {
    const char* name;
    int32_t offset;  // from N
    int32_t loaded;  // from N
};
void PrintTo(const SavedLevel& c, std::ostream* os) { *os << c.name; }

class LevelCap : public GameOverInPlay, public ::testing::WithParamInterface<SavedLevel> {};

TEST_P(LevelCap, ASavedLevelIsCappedAtTheScenesTable) {
    auto* levels = scene().findComponent<LevelSystemScript>();
    const auto top = static_cast<int32_t>(levels->levels.size());
    // The lowest case saves one level below the top, so a table of two or more keeps that level at
    // 1 or higher.
    ASSERT_GT(top, 1);
    // The save must be on disk before the scene loads. With a table of 20 levels, the four cases
    // write 19, 20, 25 and 1000 and expect 19, 20, 20 and 20.
    engine::writeFileAtomic(engine::dataDir() + "/saveFile.json",
                            R"({"playerLevel":)" + std::to_string(top + GetParam().offset) + "}");
    engine::scenes().load("PP_Panic");
    engine::scenes().applyPending();
    frames(1);
    EXPECT_EQ(inventory().playerLevel, top + GetParam().loaded);
    const bool atTop = GetParam().loaded == 0;
    // The reload replaced the scene, so the level system is looked up again; the pointer from the
    // top of the test belongs to the old one.
    EXPECT_EQ(scene().findComponent<LevelSystemScript>()->maxLevelReached(), atTop);
    EXPECT_EQ(text("Level Word")->text, atTop ? "Max Level" : "Level");
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCap,
                         ::testing::Values(SavedLevel{"BelowTheTop", -1, -1},
                                           SavedLevel{"AtTheTop", 0, 0},
                                           SavedLevel{"PastTheTop", 5, 0},
                                           SavedLevel{"FarPastTheTop", 980, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
