// The skin menu's carousel in the real menu scene: rows from the list assets, drags and flings
// through the input, the centred skin's details and equipping it for the next game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Focus.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "play/DuckExtras.h"
#include "skins/SkinSelectionMenu.h"
#include "skins/SkinText.h"
#include "tests/scenes/InMenu.h"
#include "tests/support/LocalizedFit.h"

using engine::GameObject;
using engine::Vec2;

namespace {

struct InSkinMenu : InMenu {
    SkinSelectionMenu& carousel() { return *scene().findComponent<SkinSelectionMenu>(true); }
    std::vector<DuckObject*>& ducks() { return data::assets().duckList().duckSkins; }
    std::vector<BallObject*>& balls() { return data::assets().ballList().ballSkins; }
    GameObject& mark() { return any("Skin Center"); }

    void openSkins() {
        playThroughTheIntro();
        tap("Skins Button");
        seconds(1.5f);
        ASSERT_TRUE(shown("Duck Skins"));
    }
    int centredIndex() {
        auto& c = carousel();
        const auto& icons = c.menuNumber == 1 ? c.ballGameObjects : c.duckGameObjects;
        for (size_t i = 0; i < icons.size(); ++i)
            if (icons[i] == c.objectToCenter) return static_cast<int>(i);
        return -1;
    }
    // A finger on the row, moved sideways by `dx` reference pixels over `steps` frames.
    void drag(float dx, int steps) {
        const Vec2 from = engine::Canvas::toScreen(mark().position());
        const float k = engine::Canvas::scale();
        engine::input().pressTouch(1, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::input().moveTouch(1, {from.x + dx * k * static_cast<float>(i) / steps, from.y});
            frames(1);
        }
        engine::input().releaseTouch(1, {from.x + dx * k, from.y});
        frames(1);
    }
    void key(engine::Key k) {
        engine::input().pressKey(k);
        frames(1);
        engine::input().releaseKey(k);
        frames(1);
    }
    float offMark() { return carousel().objectToCenter->position().x - mark().position().x; }
    std::string label(const char* name) { return any(name).getComponent<engine::Text>()->text; }
};

}  // namespace

// Both rows follow their list asset, icon i for entry i, owned ones plain and the rest tinted;
// a skin obtained while the menu waited is relabelled when the frame opens.
TEST_F(InSkinMenu, RowsFollowTheListsWithOwnedAndLockedIcons) {
    playThroughTheIntro();
    ASSERT_GE(ducks().size(), 3u);
    ASSERT_GE(balls().size(), 3u);
    inventory().AddDuckSkin(ducks()[2], 1);
    inventory().AddBallSkin(balls()[1], 1);
    tap("Skins Button");
    seconds(1.5f);
    auto& c = carousel();
    const struct {
        const char* prefix;
        std::vector<GameObject*>& icons;
        std::vector<const ItemObject*> skins;
        bool (InventoryObject::*has)(const ItemObject*) const;
        GameObject* container;
    } rows[] = {
        {"Duck Skin Holder ",
         c.duckGameObjects,
         {ducks().begin(), ducks().end()},
         &InventoryObject::HasDuckSkin,
         c.duckSkins},
        {"Ball Skin Holder ",
         c.ballGameObjects,
         {balls().begin(), balls().end()},
         &InventoryObject::HasBallSkin,
         c.ballSkins},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix);
        ASSERT_EQ(row.icons.size(), row.skins.size());
        int locked = 0;
        for (size_t i = 0; i < row.icons.size(); ++i) {
            GameObject& icon = *row.icons[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(icon.name, row.prefix + std::to_string(i));
            EXPECT_EQ(icon.getComponent<SkinText>()->skinName, row.skins[i]->skinName);
            EXPECT_EQ(icon.getComponent<SkinText>()->skinRarity, row.skins[i]->rarityText);
            EXPECT_EQ(icon.getComponent<engine::Image>()->sprite, row.skins[i]->sprite);
            const bool owned = (inventory().*row.has)(row.skins[i]);
            locked += !owned;
            EXPECT_EQ(icon.label, owned ? "Skin - Unlocked" : "Skin - Locked");
            const engine::Color tint = icon.getComponent<engine::Image>()->color;
            const engine::Color want = owned ? engine::Color::white() : c.lockedColor;
            EXPECT_EQ((std::array{tint.r, tint.g, tint.b}), (std::array{want.r, want.g, want.b}));
            // The row hangs from its first icon, which hangs from the container.
            EXPECT_EQ(icon.parent(), i == 0 ? row.container : row.icons[0]);
            const float gap = icon.position().x - row.icons[0]->position().x;
            EXPECT_NEAR(gap, c.xDistanceBetweenSkin * static_cast<float>(i), 0.01f);
        }
        EXPECT_GT(locked, 0) << "the fixture should show locked icons too";
    }
    EXPECT_EQ(c.duckGameObjects[2]->label, "Skin - Unlocked");
    EXPECT_EQ(c.ballGameObjects[1]->label, "Skin - Unlocked");
}

// A slow drag by one icon's spacing centres the next icon without a fling; a quick flick runs
// further; flicks toward either end stop on the first or the last skin, back on the mark.
TEST_F(InSkinMenu, DragsAndFlingsCentreAnotherIconAndStopAtTheEnds) {
    openSkins();
    const int last = static_cast<int>(carousel().duckGameObjects.size()) - 1;
    ASSERT_GE(last, 3);
    const float spacing = carousel().xDistanceBetweenSkin;
    const struct {
        const char* what;
        float dx;
        int steps;
        int atLeast, atMost;
    } cases[] = {
        {"slow drag left by one", -spacing, 40, 1, 1},
        {"slow drag back right", spacing, 40, 0, 0},
        {"quick flick left", -spacing * 1.2f, 3, 2, last},
        {"hard flick right, past the first skin", spacing * 4, 2, 0, 0},
        {"hard flicks left, past the last skin", -spacing * 4, 2, last, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int repeats = c.atLeast == last ? 4 : 1;
        // Past either end a fling adds nothing to where the finger left the row.
        float flungOut = 0;
        auto out = [&] {
            const float m = mark().position().x;
            return std::max(carousel().duckGameObjects.front()->position().x - m,
                            m - carousel().duckGameObjects.back()->position().x);
        };
        for (int r = 0; r < repeats; ++r) {
            drag(c.dx, c.steps);
            const float released = std::max(out(), 0.f);
            for (int f = 0; f < 150; ++f) {
                frames(1);
                flungOut = std::max(flungOut, out() - released);
            }
        }
        EXPECT_LT(flungOut, 30);
        EXPECT_GE(centredIndex(), c.atLeast);
        EXPECT_LE(centredIndex(), c.atMost);
        EXPECT_NEAR(offMark(), 0, 2);
        EXPECT_EQ(carousel().objectToCenter->parent(), carousel().duckSkins);
    }
}

// The share button beside the equip button: the skin's own look and clicks for one owned, the
// locked look and the error sound for one not; a tap asks for a picture of the frame.
TEST_F(InSkinMenu, TheShareButtonFollowsTheCentredSkin) {
    openSkins();
    SkinSelectionMenu& c = carousel();
    ASSERT_TRUE(inventory().HasDuckSkin(ducks()[centredIndex()]));
    const auto* face = any("Share Button").getComponent<engine::Image>();
    const struct {
        const char* what;
        const char* sprite;
        int presses, lifts, errors;
    } cases[] = {
        {"owned", "btn_round", 1, 1, 0},
        {"not owned", "btn_round_disabled", 0, 0, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (std::string(k.what) == "not owned") {
            while (centredIndex() + 1 < static_cast<int>(ducks().size()) &&
                   inventory().HasDuckSkin(ducks()[centredIndex()]))
                key(engine::Key::Right), seconds(0.5f);
            ASSERT_FALSE(inventory().HasDuckSkin(ducks()[centredIndex()]));
        }
        EXPECT_EQ(face->sprite, engine::sprites().get(k.sprite));
        const int presses = c.pressButtonSound->playCount();
        const int lifts = c.liftButtonSound->playCount();
        const int errors = c.errorSound->playCount();
        engine::screenCaptures().waiting.clear();
        tap("Share Button");
        EXPECT_EQ(c.pressButtonSound->playCount() - presses, k.presses);
        EXPECT_EQ(c.liftButtonSound->playCount() - lifts, k.lifts);
        EXPECT_EQ(c.errorSound->playCount() - errors, k.errors);
        EXPECT_EQ(engine::screenCaptures().waiting.size(), 1u) << "a share asks for the frame";
    }
}

// The arrows step the centred skin one icon at a time and the focus never moves with them.
TEST_F(InSkinMenu, ArrowKeysStepTheCentredSkinAndLeaveTheFocusAlone) {
    openSkins();
    key(engine::Key::Right);
    key(engine::Key::Right);
    seconds(1);
    EXPECT_EQ(centredIndex(), 2);
    EXPECT_NEAR(offMark(), 0, 2);
    key(engine::Key::Left);
    key(engine::Key::Left);
    key(engine::Key::Left);  // already at the first skin: stays
    seconds(1);
    EXPECT_EQ(centredIndex(), 0);
    EXPECT_EQ(engine::FocusNavigator::focused(scene()), nullptr);
}

// Equipping an owned duck and an owned ball saves them: the next game wears both.
TEST_F(InSkinMenu, EquippingAnOwnedSkinSavesItAndTheNextGameShowsIt) {
    playThroughTheIntro();
    DuckObject* duck = ducks()[1];
    BallObject* ball = balls()[2];
    inventory().AddDuckSkin(duck, 1);
    inventory().AddBallSkin(ball, 1);
    tap("Skins Button");
    seconds(1.5f);
    key(engine::Key::Right);
    seconds(1);
    EXPECT_EQ(any("Equip Duck Button").findChild("Caption")->getComponent<engine::Text>()->text,
              "Equip");
    tap("Equip Duck Button");
    EXPECT_EQ(inventory().equippedDuckSkin, duck);
    EXPECT_EQ(logged("Equipped skin"), 1u);
    EXPECT_EQ(any("Equip Duck Button").findChild("Caption")->getComponent<engine::Text>()->text,
              "Equipped");
    tap("Ball Tab Button");
    seconds(0.5f);
    key(engine::Key::Right);
    key(engine::Key::Right);
    seconds(1);
    key(engine::Key::Enter);  // Enter equips as the button does
    EXPECT_EQ(inventory().equippedBallSkinOne, ball);
    EXPECT_EQ(inventory().equippedBallSkinTwo, ball);
    EXPECT_EQ(logged("SAVE"), 2u);

    // The play scene reads the record from the file again.
    inventory().equippedDuckSkin = nullptr;
    inventory().equippedBallSkinOne = inventory().equippedBallSkinTwo = nullptr;
    menu().StartGame();
    ASSERT_TRUE(framesUntil([&] { return scene().name() == "PP_Panic"; }));
    frames(5);
    EXPECT_EQ(inventory().equippedDuckSkin, duck);
    EXPECT_EQ(inventory().equippedBallSkinOne, ball);
    EXPECT_EQ(inventory().equippedBallSkinTwo, ball);
    SetDuckSkin* shownDuck = scene().findComponent<SetDuckSkin>(true);
    ASSERT_NE(shownDuck, nullptr);
    EXPECT_EQ(shownDuck->gameObject().getComponent<engine::SpriteRenderer>()->sprite, duck->sprite);
}

// A skin not owned shows "???" in the English face with its rarity (in the player's words) and
// a grey button that
// equips nothing, by finger or by Enter.
TEST_F(InSkinMenu, ALockedSkinShowsQuestionMarksAndCannotBeEquipped) {
    inventory().language = "Japanese";
    inventory().Save();
    engine::scenes().unload();
    startApp();
    openSkins();
    ASSERT_FALSE(inventory().HasDuckSkin(ducks()[1]));
    DuckObject* before = inventory().equippedDuckSkin;
    key(engine::Key::Right);
    seconds(1);
    EXPECT_EQ(label("Skin Name"), "???");
    EXPECT_EQ(label("Skin Description"), "???");
    EXPECT_EQ(any("Skin Name").getComponent<engine::Text>()->face, engine::FontFace::Latin);
    EXPECT_EQ(label("Skin Rarity"), ducks()[1]->rarityText) << "the rarity is no secret";
    EXPECT_EQ(any("Equip Duck Button").getComponent<engine::Image>()->sprite,
              engine::sprites().get("btn_green_disabled"));
    EXPECT_EQ(any("Equip Duck Button").findChild("Caption")->getComponent<engine::Text>()->text,
              "未入手");
    tap("Equip Duck Button");
    key(engine::Key::Enter);
    EXPECT_EQ(inventory().equippedDuckSkin, before);
    EXPECT_EQ(logged("SAVE"), 0u);
}

struct SkinDetailsInLanguage : InSkinMenu, ::testing::WithParamInterface<const char*> {};

// The owned, centred skin speaks the player's language in its face; every skin's name and
// description, and every wording of the equip button, fits its label in that language.
TEST_P(SkinDetailsInLanguage, FollowTheLanguageAndFit) {
    const std::string lang = GetParam();
    inventory().language = lang;
    inventory().Save();
    engine::scenes().unload();
    startApp();
    openSkins();
    const DuckObject& first = *ducks()[0];
    ASSERT_TRUE(inventory().HasDuckSkin(&first));
    const language::Variants<std::string> names{first.skinName, first.skinNameFrench,
                                                first.skinNameJapanese, first.skinNameChinese};
    const language::Variants<std::string> descriptions{first.description, first.descriptionFrench,
                                                       first.descriptionJapanese,
                                                       first.descriptionChinese};
    const language::Variants<engine::FontFace> faces{
        engine::FontFace::Latin, engine::FontFace::Latin, engine::FontFace::Japanese,
        engine::FontFace::Chinese};
    EXPECT_EQ(label("Skin Name"), *names.pick(lang));
    EXPECT_EQ(label("Skin Description"), *descriptions.pick(lang));
    EXPECT_EQ(any("Skin Name").getComponent<engine::Text>()->face, *faces.pick(lang));
    // The rarity is one text for every language, in one face.
    EXPECT_EQ(label("Skin Rarity"), first.rarityText);
    EXPECT_EQ(any("Skin Rarity").getComponent<engine::Text>()->face, engine::FontFace::Japanese);

    auto* nameLabel = any("Skin Name").getComponent<engine::Text>();
    auto* descriptionLabel = any("Skin Description").getComponent<engine::Text>();
    auto* rarityLabel = any("Skin Rarity").getComponent<engine::Text>();
    const engine::FontFace face = *faces.pick(lang);
    std::vector<fit::Shown> all;
    auto addSkin = [&](const ItemObject& s) {
        const language::Variants<std::string> n{s.skinName, s.skinNameFrench, s.skinNameJapanese,
                                                s.skinNameChinese};
        const language::Variants<std::string> d{s.description, s.descriptionFrench,
                                                s.descriptionJapanese, s.descriptionChinese};
        all.push_back({s.skinName, *n.pick(lang), face, nameLabel->fontSize, nameLabel, lang});
        all.push_back(
            {s.skinName, *d.pick(lang), face, descriptionLabel->fontSize, descriptionLabel, lang});
        all.push_back({s.skinName, s.rarityText, rarityLabel->face, rarityLabel->fontSize,
                       rarityLabel, lang});
        // The label's own face draws the stars, not a stand-in font found for them.
        EXPECT_TRUE(
            engine::fonts().covers(engine::fonts().fileFor(rarityLabel->face, ""), s.rarityText))
            << s.skinName;
        all.push_back({s.skinName, "???", engine::FontFace::Latin, nameLabel->fontSize, nameLabel});
    };
    for (const DuckObject* d : ducks()) addSkin(*d);
    for (const BallObject* b : balls()) addSkin(*b);
    auto& c = carousel();
    for (const SkinSelectionMenu::Words* w : {&c.equipWords, &c.equippedWords, &c.lockedWords}) {
        const language::Variants<std::string> v{w->english, w->french, w->japanese, w->chinese};
        fit::Shown s = fit::variant(*c.duckButtonCaption, lang);
        s.text = *v.pick(lang);
        all.push_back(s);
    }
    fit::expectFits(all);
}

INSTANTIATE_TEST_SUITE_P(Languages, SkinDetailsInLanguage,
                         ::testing::Values("English", "French", "Japanese", "Chinese"));

// Each row keeps its centred skin while the other shows; the background page shows its notice,
// no equip button (also when the frame opens on it again) and lets no touch move an icon.
TEST_F(InSkinMenu, TabsKeepTheirSkinAndTheBackgroundPageMovesNothing) {
    openSkins();
    tap("Ball Tab Button");
    seconds(0.3f);
    key(engine::Key::Right);
    seconds(1);
    ASSERT_EQ(centredIndex(), 1);
    tap("Duck Tab Button");
    seconds(1);
    EXPECT_EQ(centredIndex(), 0);
    EXPECT_EQ(label("Skin Name"), ducks()[0]->skinName);
    tap("Ball Tab Button");
    seconds(1);
    EXPECT_EQ(centredIndex(), 1);
    EXPECT_EQ(carousel().objectToCenter, carousel().ballGameObjects[1]);

    tap("Background Tab Button");
    seconds(0.3f);
    EXPECT_TRUE(shown("Coming Soon Text"));
    EXPECT_FALSE(shown("Equip Duck Button"));
    EXPECT_FALSE(shown("Equip Ball Button"));
    EXPECT_FALSE(shown("Ball Skins"));
    const float before = carousel().ballGameObjects[0]->position().x;
    drag(-carousel().xDistanceBetweenSkin, 10);
    key(engine::Key::Right);
    seconds(1);
    EXPECT_EQ(carousel().ballGameObjects[0]->position().x, before);
    tap("Back Button");
    seconds(1.2f);
    tap("Skins Button");
    seconds(1.5f);
    EXPECT_TRUE(shown("Coming Soon Text"));
    EXPECT_FALSE(shown("Equip Duck Button"));
    EXPECT_FALSE(shown("Equip Ball Button"));
}

// While the frame fades in, the veil over it takes the finger and the keys: the row stays.
TEST_F(InSkinMenu, ADragUnderTheFadeMovesNoIcon) {
    playThroughTheIntro();
    tap("Skins Button");
    ASSERT_TRUE(framesUntil([&] { return shown("Duck Skins"); }));
    ASSERT_NE(engine::UiEvents::hit(scene(), engine::Canvas::toScreen(mark().position())), nullptr);
    drag(-carousel().xDistanceBetweenSkin * 1.5f, 6);
    key(engine::Key::Right);
    seconds(1.5f);
    EXPECT_EQ(centredIndex(), 0);
    // Once the screen has cleared the same drag moves the row.
    drag(-carousel().xDistanceBetweenSkin * 1.5f, 40);
    seconds(1.5f);
    EXPECT_GE(centredIndex(), 1);
}
