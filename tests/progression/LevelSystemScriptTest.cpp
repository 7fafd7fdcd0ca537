// Experience and levels: the bar and texts, level-ups with carried experience and gems, the
// waits on the wallet, the doubled count, the top level, and the authored table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "progression/LevelSystemScript.h"
#include "progression/LevelTable.h"
#include "progression/UpdatePlayerLevel.h"
#include "progression/UpdateWallet.h"
#include "tests/progression/ProgressionTest.h"

using engine::Color;

namespace {

// Two clearly different colours, so a test can tell a plain count's label from a doubled one's.
constexpr Color kPlain = Color::hex(0x33aa33);
constexpr Color kDoubled = Color::hex(0xff8800);

// A small hand-built screen with a short level table, so that level-ups, gem payments and the top
// level are reached within a few points.
class LevelSystem : public progtest::ProgressionTest {
  protected:
    // Four levels: the top one is 4. Level 3 counts each score point three times.
    void build(int level, float exp, float lifetime = 0) {
        // Set before the scene begins, because the bar and the texts are filled in from the
        // inventory at the start, before any count.
        inventory.playerLevel = level;
        inventory.currentExperiencePoints = exp;
        inventory.lifetimeExperiencePoints = lifetime;
        scene->begin([&](engine::Scene& s) {
            auto& w = s.createObject("Wallet");
            wallet = &w.addComponent<UpdateWallet>();
            wallet->inventory = &inventory;
            wallet->counterTime = 0.05f;

            auto& ui = s.createObject("Game Over UI");
            auto& bar = s.createObject("Bar", &ui);
            // The bar stands at x 100, so a world position along it is its local one plus 100. The
            // label hangs under the screen and not the bar, so the tests compare the two by world
            // position.
            bar.localPosition = {100, 50, 0};
            tip = &s.createObject("Tip", &bar);
            tip->localPosition = {200, 0, 0};  // authored full
            plus = &s.createObject("Plus", &ui);
            plus->localPosition = {0, -30, 0};
            plusText = &plus->addComponent<engine::Text>();
            plusText->color = kPlain;
            auto text = [&](const char* name) {
                return &s.createObject(name, &ui).addComponent<engine::Text>();
            };
            levelText = text("Level Number");
            levelWord = text("Level Word");
            levelWord->text = "Level";
            expText = text("Exp");
            title = text("Title");
            title->text = "Game Over";
            blip = &s.createObject("Blip", &ui).addComponent<engine::AudioSource>();
            fanfare = &s.createObject("Fanfare", &ui).addComponent<engine::AudioSource>();
            // A real clip is needed because its length decides how long a level-up holds the
            // count.
            fanfare->setClip(engine::sounds().get("level_up"));

            levels = &ui.addComponent<LevelSystemScript>();
            levels->inventory = &inventory;
            levels->updateWallet = wallet;
            levels->multipliedColor = kDoubled;
            levels->rewardText.text.english = "Level Up!";
            levels->expBlip = blip;
            levels->levelUpSFX = fanfare;
            // Each row gives the level, the experience it needs, the experience per score point
            // and the gems for reaching it. The 10 gems of level 1 are therefore never paid here:
            // nothing in these tests climbs to level 1.
            levels->levels = {{1, 5, 1, 10}, {2, 8, 1, 20}, {3, 10, 3, 0}, {4, 12, 1, 7}};
            // The seconds between two points of the count; short, but it still adds to the waits
            // measured below.
            levels->expTimer = 0.02f;
            levels->expBar = tip;
            levels->levelText = levelText;
            levels->level = levelWord;
            levels->expText = expText;
            levels->gameOverText = title;
            levels->plusExpTextObject = plus;
            levels->plusExpText = plusText;
            levels->maxLevelText.text.english = "Max Level";
            levels->levelWordText.text.english = "Level";
        });
    }
    // expTotalled must be false when this is called, or it returns without running the count.
    void finishCount() {
        runUntil([&] { return levels->expTotalled; });
    }

    InventoryObject inventory;
    UpdateWallet* wallet = nullptr;
    LevelSystemScript* levels = nullptr;
    engine::GameObject* tip = nullptr;
    engine::GameObject* plus = nullptr;
    engine::Text *plusText = nullptr, *levelText = nullptr, *levelWord = nullptr,
                 *expText = nullptr, *title = nullptr;
    engine::AudioSource *blip = nullptr, *fanfare = nullptr;
};

TEST_F(LevelSystem, StartPlacesTheBarByTheLevelsShare) {
    build(2, 4);
    EXPECT_FLOAT_EQ(tip->localPosition.x, 0);  // half of 8, on a bar from -200 to 200
    // The label lines up with the tip in x only and keeps its own height of -30.
    EXPECT_FLOAT_EQ(plus->position().x, tip->position().x);
    EXPECT_FLOAT_EQ(plus->localPosition.y, -30);
    EXPECT_EQ(levelText->text, "2");
    EXPECT_EQ(expText->text, "4/8");
    // The label stays hidden until AddExp() gives it something to show.
    EXPECT_FALSE(plus->shownSelf());
    EXPECT_FLOAT_EQ(levels->GetLevelPercentage(), 0.5f);
}

TEST_F(LevelSystem, TheLabelFollowsTheBarButKeepsItsInsetFromEitherEnd) {
    struct Case {
        float exp;     // before a count of one point at level 1, which needs 5
        float labelX;  // the bar runs from -200 to 200 under a parent at x 100
    };
    // The added point makes 1 of 5, which puts the tip at -120, and the label stops at -100. Then
    // 2.5 of 5 is the middle, 0. Last, 4.5 of 5 puts the tip at 160, and the label stops at 100.
    for (Case c : {Case{0, 100 - 100}, Case{1.5f, 100}, Case{3.5f, 100 + 100}}) {
        SCOPED_TRACE(c.exp);
        freshScene();
        build(1, c.exp);
        // An inset of 100 on a bar from -200 to 200 leaves the label the range from -100 to 100.
        levels->plusExpTextInset = 100;
        levels->AddExp(1);
        frame();
        EXPECT_FLOAT_EQ(plus->position().x, c.labelX);
    }
}

// At the top there is no next level to fill: the bar stands full, the number is empty, the word
// gives way to the top-level text and the lifetime total replaces the share.
TEST_F(LevelSystem, StartAtTheTopLevelShowsTheLifetimeTotal) {
    build(4, 0, 321);
    EXPECT_TRUE(levels->maxLevelReached());
    EXPECT_FLOAT_EQ(tip->localPosition.x, 200);
    EXPECT_EQ(levelText->text, "");
    EXPECT_EQ(levelWord->text, "Max Level");
    EXPECT_EQ(expText->text, "321");
}

TEST_F(LevelSystem, ACountAcrossTwoLevelsCarriesOnAndPaysTheLevelsReached) {
    build(1, 3);
    levels->AddExp(12);
    EXPECT_EQ(plusText->text, "+12");
    EXPECT_TRUE(plus->shownSelf());
    finishCount();
    // 2 points fill level 1, 8 fill level 2, and 2 are left on level 3.
    EXPECT_EQ(inventory.playerLevel, 3);
    EXPECT_FLOAT_EQ(inventory.currentExperiencePoints, 2);
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 12);
    EXPECT_EQ(inventory.gameCurrency, 20);  // level 2 pays 20, level 3 pays nothing
    EXPECT_EQ(logCount("Level up!"), 2);
    EXPECT_EQ(fanfare->playCount(), 2);
    // One blip for each point, with none lost or doubled over the two level-ups.
    EXPECT_EQ(blip->playCount(), 12);
    EXPECT_EQ(levelText->text, "3");
    EXPECT_EQ(expText->text, "2/10");
    EXPECT_EQ(title->text, "Level Up!");
    // 2 of 10 is a fifth of the 400 long bar, so the tip stands at -120.
    EXPECT_FLOAT_EQ(tip->localPosition.x, -200 + 400 * 0.2f);
    EXPECT_FLOAT_EQ(plus->position().x, tip->position().x);
}

// Starts one point short of level 2, so the very first point sets off the level-up and each wait
// can be measured alone.
TEST_F(LevelSystem, ALevelUpHoldsTheCountForTheFanfareTheGemsAndThePause) {
    build(1, 4);
    levels->AddExp(3);
    // The first point fills the bar at once.
    EXPECT_EQ(inventory.playerLevel, 2);
    EXPECT_FLOAT_EQ(inventory.currentExperiencePoints, 0);
    const float fanfareLength = fanfare->clip()->length();

    // The gems must not start before the fanfare has played out; one frame is allowed for rounding
    // to whole frames.
    const int beforeGems = runUntil([&] { return inventory.gameCurrency > 0; });
    EXPECT_GE(beforeGems * kFrame, fanfareLength - kFrame);
    EXPECT_TRUE(wallet->isCountingUp);
    while (wallet->isCountingUp) {
        // Only the first point has been counted, and it has to stay that way while the wallet is
        // still counting up.
        EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 1);
        frame();
    }
    EXPECT_EQ(inventory.gameCurrency, 20);
    // Then levelUpSecondsToWait and expTimer before the next point.
    const int pause = runUntil([&] { return inventory.lifetimeExperiencePoints > 1; });
    // The next point comes 0.5 s after the gems plus the usual 0.02 s step, give or take two and a
    // half frames.
    EXPECT_NEAR(pause * kFrame, 0.5f + 0.02f, 2.5f * kFrame);
    finishCount();
    // Of the 3 points one filled level 1, and the other two lie on level 2.
    EXPECT_FLOAT_EQ(inventory.currentExperiencePoints, 2);
}

TEST_F(LevelSystem, AScoreOfNothingFinishesInTheFrameOfTheCall) {
    build(1, 0);
    levels->AddExp(0);
    EXPECT_EQ(plusText->text, "+0");
    // No frame has run since the call, so an empty count must finish inside AddExp() itself.
    EXPECT_TRUE(levels->expTotalled);
    EXPECT_EQ(blip->playCount(), 0);
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 0);
}

// 7 points doubled are 14, and at three each 42. The first 10 fill level 3 and reach the top; the
// other 32 raise only the lifetime total, from 100 to 142 in all.
TEST_F(LevelSystem, ADoubledCountReachesTheTopAndThenOnlyRaisesTheLifetimeTotal) {
    build(3, 0, 100);
    levels->isMultiplied = true;
    levels->AddExp(7);
    // Doubled, then worth three a point at level 3.
    EXPECT_EQ(plusText->text, "+42");
    EXPECT_EQ(plusText->color, kDoubled);
    // The flag is used up by the call itself, before the count has run.
    EXPECT_FALSE(levels->isMultiplied);
    finishCount();
    EXPECT_EQ(inventory.playerLevel, 4);
    EXPECT_TRUE(levels->maxLevelReached());
    EXPECT_FLOAT_EQ(inventory.currentExperiencePoints, 0);
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 142);
    EXPECT_EQ(inventory.gameCurrency, 7);
    // The blips follow the experience counted, 42, and not the 7 points scored, and they go on at
    // the top level.
    EXPECT_EQ(blip->playCount(), 42);
    EXPECT_EQ(levelText->text, "");
    EXPECT_EQ(levelWord->text, "Max Level");
    EXPECT_EQ(expText->text, "142");
    EXPECT_FLOAT_EQ(tip->localPosition.x, 200);

    // The doubling was used up: the next count is plain again, and the top never rises.
    levels->expTotalled = false;
    levels->AddExp(20);
    EXPECT_EQ(plusText->color, kPlain);
    EXPECT_EQ(plusText->text, "+20");
    // The flag was cleared by hand above; left over from the first count, it would end this wait
    // at once.
    finishCount();
    EXPECT_EQ(inventory.playerLevel, 4);
    // The one level-up is from the first count; 20 more points at the top add none.
    EXPECT_EQ(logCount("Level up!"), 1);
    EXPECT_EQ(expText->text, "162");
}

TEST_F(LevelSystem, ALevelWithoutGemsOnlyWaitsThePauses) {
    build(2, 7);
    levels->AddExp(1);  // reaches level 3, which pays nothing
    // With no gems to pay, the wallet never starts to count, so the level-up must not wait for it.
    EXPECT_FALSE(wallet->isCountingUp);
    const int frames = runUntil([&] { return levels->expTotalled; });
    // What remains is the fanfare, the pause of 0.5 s and one step of 0.02 s, checked to within
    // three frames.
    const float expected = fanfare->clip()->length() + 0.5f + 0.02f;
    EXPECT_NEAR(frames * kFrame, expected, 3 * kFrame);
    EXPECT_EQ(inventory.gameCurrency, 0);
}

// Checks the table the game ships with for the rules the count relies on, not for exact numbers,
// so the values can be tuned freely within them.
TEST(LevelTable, TwentyOrMoreLevelsThatAskMoreAsTheyGo) {
    const std::vector<PlayerLevelObject> table = defaultLevelTable();
    // Fatal, since a table that is too short makes the checks of its rows pointless.
    ASSERT_GE(table.size(), 20u);
    for (size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE(k);
        // Levels run from 1 without gaps, so the row for level n is at index n - 1.
        EXPECT_EQ(table[k].level, static_cast<int>(k) + 1);
        EXPECT_GT(table[k].expRequiredForNextLevel, 0);
        EXPECT_GE(table[k].expGainedPerPoint, 1);
        EXPECT_GE(table[k].gemsToAward, 0);
        // The first row has no row before it to compare with, and its gems may be 0, as a player
        // starts on that level.
        if (k > 0) {
            EXPECT_GT(table[k].expRequiredForNextLevel, table[k - 1].expRequiredForNextLevel);
            EXPECT_GT(table[k].gemsToAward, 0);  // every level reached pays something
        }
    }
}

}  // namespace

namespace {

TEST(PlayerLevelDisplay, ShowsTheLevelAndAStarOnlyAtTheTop) {
    struct Case {
        int level;
        bool star;
    };
    for (Case c : {Case{1, false}, Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.level);
        // Declared before the scene, so it is destroyed after it and the display's pointer to it
        // stays valid for as long as the scene lives.
        InventoryObject inventory;
        inventory.playerLevel = c.level;
        engine::Text* number = nullptr;
        engine::GameObject* star = nullptr;
        engine::Scene s("PP_MainMenu");
        s.begin([&](engine::Scene& sc) {
            auto& o = sc.createObject("Level");
            number = &o.addComponent<engine::Text>();
            star = &sc.createObject("Star", &o);
            auto& show = o.addComponent<UpdatePlayerLevel>();
            show.inventory = &inventory;
            show.levelText = number;
            show.star = star;
            // The star depends on this number: 19 is one below it and shows none, 20 meets it and
            // does.
            show.maxLevel = 20;
        });
        // No frame has been run, so the display must be right as soon as the scene has begun.
        EXPECT_EQ(number->text, std::to_string(c.level));
        EXPECT_EQ(star->shownSelf(), c.star);
    }
}

}  // namespace
