// The capsule machine in the real menu scene, driven by taps as a player would: a draw from
// enough gems takes the price once and keeps the drawn skin, too few gems refuse with the gem
// counter's shake, taps and keys during a draw change nothing, every save file written during
// a draw holds the price and the skin together or neither, and the reveal says new or again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Files.h"
#include "scenes/CapsuleMachine.h"
#include "skins/CapsuleMachine.h"
#include "skins/SelectRandomSkin.h"
#include "tests/scenes/InMenu.h"
#include "tests/support/LocalizedFit.h"

namespace {

struct Saved {
    int gems = -1, played = -1, skins = -1;
};

int ownedCount(const InventoryObject& inv) {
    int n = 0;
    for (const SkinSlot& s : inv.unlockedDuckSkins) n += s.amount;
    for (const SkinSlot& s : inv.unlockedBallSkins) n += s.amount;
    return n;
}

struct CapsuleDraw : InMenu {
    void openMachine(int gems) {
        playThroughTheIntro();
        inventory().gameCurrency = gems;
        inventory().Save();
        tap("Capsule Button");
        ASSERT_TRUE(framesUntil([&] { return usable("Crank Button"); }));
    }
    SpinningButton& crank() { return *any("Crank Button").getComponent<SpinningButton>(); }
    CapsuleDrop& capsule() { return *any("Capsule").getComponent<CapsuleDrop>(); }
    SelectRandomSkin& draw() { return *scene().findComponent<SelectRandomSkin>(true); }
    engine::Animator& animatorOf(const std::string& name) {
        return *any(name).getComponent<engine::Animator>();
    }
    // The skin the last draw logged.
    const ItemObject* drawnSkin() const {
        const ItemObject* drawn = nullptr;
        for (const std::string& l : log)
            if (l.rfind("Drawn skin: ", 0) == 0) {
                const std::string n = l.substr(12);
                for (const DuckObject* d : data::assets().duckList().duckSkins)
                    if (d->skinName == n) drawn = d;
                for (const BallObject* b : data::assets().ballList().ballSkins)
                    if (b->skinName == n) drawn = b;
            }
        return drawn;
    }
    Saved saved() {
        Saved s;
        InventoryObject::WaitForSave();  // the file as the queued saves leave it
        auto text = engine::readFile(InventoryObject::saveFilePath());
        if (!text) return s;
        const auto doc = nlohmann::json::parse(*text);
        s.gems = doc["gameCurrency"];
        s.played = doc["capsulePlayed"];
        s.skins = 0;
        for (const char* list : {"unlockedDuckSkins", "unlockedBallSkins"})
            for (const auto& slot : doc[list]) s.skins += slot["amount"].get<int>();
        return s;
    }
    // Taps through a whole draw: crank, the dropped capsule, OK, and the veil's fade away.
    void drawOnce() {
        const size_t drops = logged("Dropped");
        tap("Crank Button");
        ASSERT_TRUE(framesUntil([&] { return logged("Dropped") > drops; })) << "no capsule landed";
        ASSERT_TRUE(usable("Capsule"));
        tap("Capsule");
        ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); })) << "no reveal";
        tap("Skin OK Button");
        ASSERT_TRUE(framesUntil([&] { return crank().canSpin && usable("Crank Button"); }))
            << "the machine never came back";
    }
};

TEST_F(CapsuleDraw, FromFiveHundredGemsADrawTakesThePriceOnceKeepsTheSkinAndSaves) {
    openMachine(500);
    const int before = ownedCount(inventory());
    drawOnce();
    seconds(kCapsulePrice * 0.05f);  // the wallet has counted the whole price down
    EXPECT_EQ(inventory().gameCurrency, 500 - kCapsulePrice);
    EXPECT_EQ(inventory().capsulePlayed, 1);
    EXPECT_EQ(ownedCount(inventory()), before + 1);
    const Saved file = saved();
    EXPECT_EQ(file.gems, 500 - kCapsulePrice);
    EXPECT_EQ(file.played, 1);
    EXPECT_EQ(file.skins, before + 1);
    EXPECT_EQ(logged("has wiggled"), 1u);
    EXPECT_EQ(logged("Fading in"), 1u);
    EXPECT_FALSE(shown("Reveal Display")) << "the reveal display is removed once it has gone";
    EXPECT_FALSE(shown("Skin Unlocked Panel"));
    EXPECT_TRUE(usable("Back Button"));

    // A second draw runs the same way from the machine left as it was.
    drawOnce();
    seconds(kCapsulePrice * 0.05f);
    EXPECT_EQ(inventory().gameCurrency, 500 - 2 * kCapsulePrice);
    EXPECT_EQ(saved().played, 2);
}

// Leaving the frame the moment the back button returns, and coming back: the machine is
// ready, nothing covers it, and the next draw goes through.
TEST_F(CapsuleDraw, LeavingAsTheRevealClosesLeavesTheMachineReadyForTheNextVisit) {
    openMachine(500);
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    tap("Skin OK Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Back Button"); }));
    tap("Back Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule Button"); }));
    tap("Capsule Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Crank Button"); })) << "the veil stayed over it";
    EXPECT_FALSE(shown("Reveal Display"));
    drawOnce();
    EXPECT_EQ(inventory().capsulePlayed, 2);
}

struct PriceCase {
    int gems;
    bool draws;
};
struct CapsulePrice : CapsuleDraw, ::testing::WithParamInterface<PriceCase> {};

TEST_P(CapsulePrice, TooFewGemsShakeTheCounterAndChangeNothingExactlyEnoughDraws) {
    const PriceCase c = GetParam();
    openMachine(c.gems);
    const Saved before = saved();
    tap("Crank Button");
    frames(3);
    if (c.draws) {
        EXPECT_FALSE(crank().canSpin);
        EXPECT_EQ(inventory().capsulePlayed, 1);
        EXPECT_EQ(saved().gems, 0) << "the saved balance has the whole price taken";
        seconds(kCapsulePrice * 0.05f);
        EXPECT_EQ(inventory().gameCurrency, 0);
        return;
    }
    EXPECT_EQ(animatorOf("Wallet").current(), "NotEnoughDosh");
    EXPECT_EQ(animatorOf("Crank Button").current(), "Locked");
    EXPECT_TRUE(source("Locked Sound").isPlaying());
    EXPECT_TRUE(crank().canSpin);
    EXPECT_EQ(inventory().gameCurrency, c.gems);
    EXPECT_EQ(inventory().capsulePlayed, 0);
    EXPECT_EQ(saved().gems, before.gems);
    EXPECT_EQ(saved().skins, before.skins);
    EXPECT_TRUE(usable("Back Button"));
}

INSTANTIATE_TEST_SUITE_P(Gems, CapsulePrice,
                         ::testing::Values(PriceCase{0, false}, PriceCase{kCapsulePrice - 1, false},
                                           PriceCase{kCapsulePrice, true}));

// Fingers and keys all over the machine at every step: the crank, the back button's place,
// drags across the machine, the capsule twice, OK twice, Escape and Enter. One price, one skin, and
// the machine ends ready for the next draw.
TEST_F(CapsuleDraw, TapsAndKeysDuringADrawNeitherChargeTwiceNorStickNorLoseTheSkin) {
    openMachine(500);
    const int before = ownedCount(inventory());
    const engine::Vec2 back = centreOf("Back Button");
    const engine::Vec2 crankAt = centreOf("Crank Button");
    tap("Crank Button");
    auto storm = [&] {
        tapAt(crankAt);
        tapAt(back);
        engine::input().pressKey(engine::Key::Escape);
        frames(1);
        engine::input().releaseKey(engine::Key::Escape);
        frames(1);
        // A drag from the crank across the machine, let go far away, as a fling would.
        engine::input().pressTouch(2, crankAt);
        frames(1);
        for (int step = 1; step <= 3; ++step) {
            engine::input().moveTouch(2, crankAt + (back - crankAt) * (step / 3.f));
            frames(1);
        }
        engine::input().releaseTouch(2, back);
        frames(1);
        ASSERT_TRUE(shown("Capsule Menu")) << "the draw was left half-way";
    };
    for (int i = 0; i < 12; ++i) storm();
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    tap("Capsule");  // a second tap while it fades
    for (int i = 0; i < 6; ++i) storm();
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    tap("Skin OK Button");
    tap("Skin OK Button");
    engine::input().pressKey(engine::Key::Enter);
    frames(1);
    engine::input().releaseKey(engine::Key::Enter);
    ASSERT_TRUE(framesUntil([&] { return crank().canSpin && usable("Crank Button"); }));
    seconds(kCapsulePrice * 0.05f);
    EXPECT_EQ(inventory().gameCurrency, 500 - kCapsulePrice);
    EXPECT_EQ(inventory().capsulePlayed, 1);
    EXPECT_EQ(ownedCount(inventory()), before + 1);
    EXPECT_EQ(saved().gems, 500 - kCapsulePrice);
    EXPECT_FALSE(shown("Reveal Veil")) << "the veil would sit over the machine";
}

// A quit may come at any frame: the file on disk must never show the price without the skin.
// Escape on the reveal card is its way back, as OK is: the card closes and the skin stays.
TEST_F(CapsuleDraw, EscapeClosesTheRevealAsOKDoes) {
    openMachine(500);
    const int before = ownedCount(inventory());
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    engine::input().pressKey(engine::Key::Escape);
    frames(1);
    engine::input().releaseKey(engine::Key::Escape);
    EXPECT_TRUE(framesUntil([&] { return !usable("Skin OK Button"); }));
    EXPECT_EQ(ownedCount(inventory()), before + 1);
    EXPECT_TRUE(framesUntil([&] { return usable("Crank Button"); })) << "ready for the next draw";
}

TEST_F(CapsuleDraw, EverySaveFileOfADrawHoldsThePriceAndTheSkinTogetherOrNeither) {
    openMachine(500);
    const Saved start = saved();
    ASSERT_EQ(start.gems, 500);
    tap("Crank Button");
    auto consistent = [&] {
        const Saved now = saved();
        const bool untouched = now.gems == 500 && now.skins == start.skins;
        const bool whole =
            now.gems == 500 - kCapsulePrice && now.skins == start.skins + 1 && now.played == 1;
        return untouched || whole;
    };
    bool revealed = false;
    for (int i = 0; i < 900 && !revealed; ++i) {
        frames(1);
        ASSERT_TRUE(consistent()) << "frame " << i << ": gems " << saved().gems;
        if (usable("Capsule")) tap("Capsule");
        revealed = usable("Skin OK Button");
    }
    EXPECT_TRUE(revealed);
    EXPECT_EQ(saved().gems, 500 - kCapsulePrice);
}

struct RevealCase {
    bool ownedBefore;
    const char* name;
};
void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.name; }
struct CapsuleReveal : CapsuleDraw, ::testing::WithParamInterface<RevealCase> {};

TEST_P(CapsuleReveal, SaysNewForASkinNotOwnedAndKeepsQuietForOneDrawnAgain) {
    const RevealCase c = GetParam();
    openMachine(500);
    if (c.ownedBefore) {
        for (DuckObject* d : data::assets().duckList().duckSkins)
            if (!inventory().HasDuckSkin(d)) inventory().AddDuckSkin(d, 1);
        for (BallObject* b : data::assets().ballList().ballSkins)
            if (!inventory().HasBallSkin(b)) inventory().AddBallSkin(b, 1);
    }
    const int before = ownedCount(inventory());
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    EXPECT_EQ(draw().isNewSkin, !c.ownedBefore);
    EXPECT_EQ(logged("Old Skin"), c.ownedBefore ? 1u : 0u);
    EXPECT_EQ(animatorOf("New Skin Label").current(), c.ownedBefore ? "Away" : "Appearing");
    EXPECT_EQ(animatorOf("Unlocked Card").current(), "Appearing");
    EXPECT_EQ(ownedCount(inventory()), before + 1) << "drawn again, the skin counts once more";
    // The reveal shows the drawn skin's own picture and name.
    const ItemObject* drawn = drawnSkin();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(any("Drawn Skin").getComponent<engine::Image>()->sprite, drawn->sprite);
    EXPECT_EQ(any("Drawn Skin Name").getComponent<engine::Text>()->text, drawn->skinName);
    EXPECT_EQ(any("Drawn Skin Rarity").getComponent<engine::Text>()->text, drawn->rarityText);
    tap("Skin OK Button");
    frames(2);
    EXPECT_EQ(animatorOf("Unlocked Card").current(), "Disappearing");
    EXPECT_EQ(animatorOf("New Skin Label").current(), c.ownedBefore ? "Away" : "Disappearing");
    EXPECT_FALSE(usable("Skin OK Button")) << "closing makes OK unusable at once";
}

INSTANTIATE_TEST_SUITE_P(Owned, CapsuleReveal,
                         ::testing::Values(RevealCase{false, "New"}, RevealCase{true, "Again"}));

struct RevealRarity : CapsuleDraw, ::testing::WithParamInterface<const char*> {};

// Whatever the player's language, the reveal shows the drawn skin's stars as the catalogue has
// them, in a face whose own font draws them.
TEST_P(RevealRarity, ShowsTheStarsAsTheyAreInAFaceThatHasThem) {
    const std::string lang = GetParam();
    openMachine(500);
    inventory().language = lang;
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    const ItemObject* drawn = drawnSkin();
    ASSERT_NE(drawn, nullptr);
    const engine::Text& rarity = *any("Drawn Skin Rarity").getComponent<engine::Text>();
    EXPECT_EQ(rarity.text, drawn->rarityText);
    EXPECT_EQ(rarity.face, engine::FontFace::Japanese);
    EXPECT_TRUE(engine::fonts().covers(engine::fonts().fileFor(rarity.face, ""), rarity.text))
        << "drawn by a stand-in for the label's face";
    fit::expectFits(
        {{"Drawn Skin Rarity", rarity.text, rarity.face, rarity.fontSize, &rarity, lang}});
}

INSTANTIATE_TEST_SUITE_P(Languages, RevealRarity,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

TEST_F(CapsuleDraw, ALeftCapsuleFlashesAfterItsWaitAndATappedOneNeverDoes) {
    openMachine(500);
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return logged("Dropped") == 1; }));
    seconds(3.5f);
    EXPECT_FALSE(capsule().flashing()) << "too early";
    seconds(1.f);
    EXPECT_TRUE(capsule().flashing());
    tap("Capsule");
    EXPECT_FALSE(capsule().flashing());
    EXPECT_TRUE(capsule().fading());
    ASSERT_TRUE(framesUntil([&] { return usable("Skin OK Button"); }));
    tap("Skin OK Button");
    ASSERT_TRUE(framesUntil([&] { return crank().canSpin; }));

    // Tapped at once on the second draw: the wait runs out during the fade, no flash starts.
    tap("Crank Button");
    ASSERT_TRUE(framesUntil([&] { return usable("Capsule"); }));
    tap("Capsule");
    for (int i = 0; i < 300; ++i) {
        frames(1);
        ASSERT_FALSE(capsule().flashing()) << "frame " << i;
    }
}

// The skin names, descriptions and rarities the reveal writes fit its labels in every language.
struct RevealWords : InMenu, ::testing::WithParamInterface<const char*> {};

TEST_P(RevealWords, EverySkinsNameAndDescriptionFitTheReveal) {
    const std::string lang = GetParam();
    auto* name = any("Drawn Skin Name").getComponent<engine::Text>();
    auto* description = any("Drawn Skin Description").getComponent<engine::Text>();
    auto* rarity = any("Drawn Skin Rarity").getComponent<engine::Text>();
    std::vector<fit::Shown> all;
    auto add = [&](const ItemObject* s) {
        const language::Variants<std::string> names{s->skinName, s->skinNameFrench,
                                                    s->skinNameJapanese, s->skinNameChinese};
        const language::Variants<std::string> descriptions{
            s->description, s->descriptionFrench, s->descriptionJapanese, s->descriptionChinese};
        const language::Variants<engine::FontFace> faces{
            engine::FontFace::Latin, engine::FontFace::Latin, engine::FontFace::Japanese,
            engine::FontFace::Chinese};
        all.push_back(
            {"Drawn Skin Name", *names.pick(lang), *faces.pick(lang), name->fontSize, name, lang});
        all.push_back({"Drawn Skin Description", *descriptions.pick(lang), *faces.pick(lang),
                       description->fontSize, description, lang});
        all.push_back(
            {"Drawn Skin Rarity", s->rarityText, rarity->face, rarity->fontSize, rarity, lang});
    };
    for (const DuckObject* d : data::assets().duckList().duckSkins) add(d);
    for (const BallObject* b : data::assets().ballList().ballSkins) add(b);
    fit::expectFits(all);
}

INSTANTIATE_TEST_SUITE_P(Languages, RevealWords,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

}  // namespace
