// The gem counter: one gem per step, the cap, the icon's place, colours, sounds and the
// isCountingUp flag the level system waits on.
#include <gtest/gtest.h>

#include <vector>

#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "progression/UpdateWallet.h"
#include "tests/progression/ProgressionTest.h"

using engine::Color;

namespace {

// Drives an UpdateWallet on a small hand-built object tree and checks what a player would see and
// hear. build() sets the balance and starts the scene, AddGems or SubtractGems begins a count, and
// stepped frames carry it on. The tests then read the balance, the text, the colours, the icon's
// place and how often each sound played. The three colours differ, so each check can tell resting,
// adding and spending apart.
constexpr Color kRest = Color::hex(0xffffff);
constexpr Color kAdd = Color::hex(0x00ff00);
constexpr Color kSub = Color::hex(0xff0000);

class WalletDisplay : public progtest::ProgressionTest {
  protected:
    // Needs a scene that has not begun, so a second build in one test must follow freshScene(),
    // which also leaves the old pointers below dangling until this sets them again. Only
    // gameCurrency is reset; the lifetime count carries on.
    void build(int gems) {
        inventory.gameCurrency = gems;
        scene->begin([&](engine::Scene& s) {
            auto& root = s.createObject("Wallet");
            root.label = "Wallet";
            text = &s.createObject("Text", &root).addComponent<engine::Text>();
            text->color = kRest;
            icon = &s.createObject("Gem", &root);
            // The nonzero y and z let the tests prove that placing the icon changes x alone.
            icon->localPosition = {0, 7, 3};
            image = &icon->addComponent<engine::Image>();
            image->color = kRest;
            up = &s.createObject("Up", &root).addComponent<engine::AudioSource>();
            down = &s.createObject("Down", &root).addComponent<engine::AudioSource>();
            done = &s.createObject("Done", &root).addComponent<engine::AudioSource>();
            wallet = &root.addComponent<UpdateWallet>();
            wallet->walletText = text;
            wallet->gemImage = image;
            wallet->inventory = &inventory;
            wallet->countUpSFX = up;
            wallet->countDownSFX = down;
            wallet->finishedCountingSFX = done;
            wallet->counterTime = 0.1f;
            wallet->addGemColor = kAdd;
            wallet->subtractGemColor = kSub;
            // Three frames at 60 a second, far fewer than the 30 that settle() adds.
            wallet->colourFadeDuration = 0.05f;
            wallet->gem = icon;
            // The x for up to three digits; the next two are for four and five. So 999 gives -100,
            // 1000 gives -130 and 10000 gives -160.
            wallet->xxxPosition = -100;
            wallet->xxxxPosition = -130;
            wallet->xxxxxPosition = -160;
        });
    }
    // Frames until the wallet stops changing colour and counting.
    void settle() {
        // Pick-ups alone do not raise the flag, so for them this returns at once and the half
        // second below does the waiting.
        runUntil([&] { return !wallet->isCountingUp; });
        frames(30);
    }

    // Outlives each scene of a test, since the wallet holds its address.
    InventoryObject inventory;
    UpdateWallet* wallet = nullptr;
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::GameObject* icon = nullptr;
    engine::AudioSource *up = nullptr, *down = nullptr, *done = nullptr;
};

TEST_F(WalletDisplay, StartShowsTheWalletAndPlacesTheIcon) {
    build(1234);
    EXPECT_EQ(text->text, "1234");
    EXPECT_EQ(icon->localPosition, engine::Vec3(-130, 7, 3));
}

TEST_F(WalletDisplay, RewardCountsOneGemPerStepInTheAddColour) {
    build(10);
    wallet->AddGems(5, false);
    // The first gem comes in the frame of the call.
    EXPECT_EQ(inventory.gameCurrency, 11);
    EXPECT_EQ(text->text, "11");
    EXPECT_TRUE(wallet->isCountingUp);
    EXPECT_EQ(text->color, kAdd);
    EXPECT_EQ(image->color, kAdd);

    // Starts with 11, as the first gem is already in. The condition runs before each frame and
    // once after the last, and it records before it tests the flag, so the final 15 is caught too.
    std::vector<int> seen{inventory.gameCurrency};
    runUntil([&] {
        if (inventory.gameCurrency != seen.back()) seen.push_back(inventory.gameCurrency);
        return !wallet->isCountingUp;
    });
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(inventory.gameCurrency, 15);
    EXPECT_EQ(inventory.lifetimeGemsCollected, 5);
    EXPECT_EQ(up->playCount(), 5);
    EXPECT_EQ(done->playCount(), 1);
    // The resting colour is back in the frame the flag drops; the check after settle() shows that
    // no later frame of a fade undoes it.
    EXPECT_EQ(text->color, kRest);
    settle();
    EXPECT_EQ(text->color, kRest);
    EXPECT_EQ(image->color, kRest);
}

TEST_F(WalletDisplay, EachStepWaitsTheCounterTime) {
    build(0);
    wallet->AddGems(3, false);
    // 0.1 s at 60 frames a second: the second gem arrives on the sixth frame.
    frames(5);
    EXPECT_EQ(inventory.gameCurrency, 1);
    frame();
    EXPECT_EQ(inventory.gameCurrency, 2);
}

TEST_F(WalletDisplay, StopsAtTheCapButStillCountsLifetimeGems) {
    build(99997);
    wallet->AddGems(5, false);
    settle();
    // Only two of the five gems fit above 99997. The other three raise the lifetime count but play
    // no sound.
    EXPECT_EQ(inventory.gameCurrency, 99999);
    EXPECT_EQ(text->text, "99999");
    EXPECT_EQ(inventory.lifetimeGemsCollected, 5);
    EXPECT_EQ(up->playCount(), 2);

    wallet->AddGems(3, true);
    // A full wallet skips every gem at once.
    EXPECT_FALSE(wallet->isCountingUp);
    EXPECT_EQ(inventory.gameCurrency, 99999);
    // 5 from the first call and 3 from this one, read before any frame has run.
    EXPECT_EQ(inventory.lifetimeGemsCollected, 8);
}

TEST_F(WalletDisplay, IconStepsAsideWhenTheNumberGrowsADigit) {
    struct Case {
        int from;
        float before, after;
    };
    for (Case c : {Case{999, -100, -130}, Case{9999, -130, -160}, Case{5, -100, -100}}) {
        SCOPED_TRACE(c.from);
        freshScene();
        build(c.from);
        EXPECT_EQ(icon->localPosition.x, c.before);
        // One gem is enough to cross from 999 to 1000, and it lands during the call, so x is read
        // without a frame. Going from 5 to 6 adds no digit and leaves the icon alone.
        wallet->AddGems(1, true);
        EXPECT_EQ(icon->localPosition.x, c.after);
        EXPECT_EQ(icon->localPosition.y, 7);
        EXPECT_EQ(icon->localPosition.z, 3);
    }
}

TEST_F(WalletDisplay, NothingToAddStillFinishesInTheFrameOfTheCall) {
    build(50);
    wallet->AddGems(0, false);
    EXPECT_EQ(inventory.gameCurrency, 50);
    EXPECT_FALSE(wallet->isCountingUp);
    EXPECT_EQ(done->playCount(), 1);
    EXPECT_EQ(text->color, kRest);
}

TEST_F(WalletDisplay, GemsPickedUpInPlayKeepTheRestingColourAndNeverHoldTheLevelSystem) {
    build(0);
    wallet->AddGems(1, true);
    frame();
    // Comes one frame after the first pick-up, well inside the 0.1 s counter time, so the calls
    // follow closely.
    wallet->AddGems(1, true);
    EXPECT_EQ(text->color, kRest);
    EXPECT_FALSE(wallet->isCountingUp);
    settle();
    EXPECT_EQ(inventory.gameCurrency, 2);
    // Pick-ups end without the finishing sound, unlike a reward, even one of zero gems.
    EXPECT_EQ(done->playCount(), 0);
    EXPECT_EQ(text->color, kRest);
}

TEST_F(WalletDisplay, ARewardDuringPickUpsHoldsUntilTheLastAddEnds) {
    build(0);
    wallet->AddGems(1, true);  // a pick-up already counting: the reward takes no colour
    wallet->AddGems(3, false);
    EXPECT_FALSE(wallet->isCountingUp);
    EXPECT_EQ(text->color, kRest);

    freshScene();
    build(0);
    wallet->AddGems(3, false);  // a reward first: a pick-up joining keeps the flag up
    wallet->AddGems(5, true);
    runUntil([&] { return inventory.gameCurrency >= 6; });
    // Six of the eight gems are in and two are still to come, so the flag must still be up.
    EXPECT_TRUE(wallet->isCountingUp);
    settle();
    EXPECT_EQ(inventory.gameCurrency, 8);
}

TEST_F(WalletDisplay, SpendingCountsDownOneGemAtATime) {
    build(12);
    wallet->SubtractGems(4);
    // As with adding, the first gem goes during the call: 12 becomes 11.
    EXPECT_EQ(inventory.gameCurrency, 11);
    EXPECT_EQ(text->color, kSub);
    std::vector<int> seen{inventory.gameCurrency};
    runUntil([&] {
        if (inventory.gameCurrency != seen.back()) seen.push_back(inventory.gameCurrency);
        // The finishing sound marks the end of the countdown. If it never played, runUntil would
        // give up at its frame limit and the checks below would fail.
        return done->playCount() > 0;
    });
    EXPECT_EQ(seen, (std::vector<int>{11, 10, 9, 8}));
    EXPECT_EQ(down->playCount(), 4);
    EXPECT_EQ(text->color, kRest);
    EXPECT_FALSE(wallet->isCountingUp);
}

}  // namespace
