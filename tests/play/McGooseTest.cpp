// McGoose mode: the hidden menu control's count and trigger, and the real play scene with the
// mode on (goose killers only, the goose on the duck and its reflection, the goose's sounds)
// and off (the normal field).
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "data/AssetRegistry.h"
#include "data/BallObject.h"
#include "data/DuckObject.h"
#include "data/GameInfoObject.h"
#include "data/InventoryObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "play/McGoose.h"
#include "play/gameOver.h"
#include "tests/menu/MenuRig.h"
#include "tests/play/InPlay.h"

namespace {

// --- the hidden control in the menu

struct PressCase {
    const char* name;
    const char* presses;  // '+' a press of the control, 'r' a reset from another control
    bool triggers;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class McGooseControl : public menutest::MenuRig, public ::testing::WithParamInterface<PressCase> {
  protected:
    void SetUp() override {
        MenuRig::SetUp();
        build();
        data::assets().inventory().Load();  // a new player, starter skins on
        engine::GameObject& o = scene->createObject("McGoose");
        honk = &scene->createObject("Honk").addComponent<engine::AudioSource>();
        goose = &o.addComponent<McGoose>();
        goose->gameInfo = &data::assets().gameInfo();
        goose->auuuoooghObject = &honk->gameObject();
        goose->menuController = menu;
        goose->inventory = &data::assets().inventory();
        goose->duckSkin = data::assets().mcGooseDuck();
        goose->ballSkin = data::assets().mcGooseBall();
        frame();
    }
    void pressAll(const char* presses) {
        for (const char* p = presses; *p; ++p)
            press([this, c = *p] { c == 'r' ? goose->ResetCounter() : goose->IncreaseCounter(); });
    }

    engine::AudioSource* honk = nullptr;
    McGoose* goose = nullptr;
};

TEST_P(McGooseControl, TheTenthPressSinceAResetStartsTheMode) {
    const PressCase& c = GetParam();
    InventoryObject& inv = data::assets().inventory();
    DuckObject* duckBefore = inv.equippedDuckSkin;
    ASSERT_NE(duckBefore, data::assets().mcGooseDuck());
    EXPECT_EQ(goose->auuoooghh, honk);

    pressAll(c.presses);
    frames(60);
    EXPECT_EQ(honk->playCount(), c.triggers ? 1 : 0);
    EXPECT_EQ(data::assets().gameInfo().mcGooseMode, c.triggers);
    EXPECT_EQ(inv.equippedDuckSkin, c.triggers ? data::assets().mcGooseDuck() : duckBefore);
    EXPECT_EQ(playLoads, c.triggers ? 1 : 0);
    EXPECT_EQ(inv.CheckData(), c.triggers);  // only the trigger saves
    if (c.triggers) {
        EXPECT_EQ(inv.equippedBallSkinOne, data::assets().mcGooseBall());
        EXPECT_EQ(inv.equippedBallSkinTwo, data::assets().mcGooseBall());
        // What was saved is what the play scene will read.
        inv.equippedDuckSkin = duckBefore;
        inv.Load();
        EXPECT_EQ(inv.equippedDuckSkin, data::assets().mcGooseDuck());
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, McGooseControl,
                         ::testing::Values(PressCase{"Nine", "+++++++++", false},
                                           PressCase{"Ten", "++++++++++", true},
                                           PressCase{"NineAfterAReset", "+++++r+++++++++", false},
                                           PressCase{"TenAfterAReset", "+++++r++++++++++", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(McGooseControl, PressesPastTheTenthHonkAgainButTheGameLoadsOnce) {
    pressAll("++++++++++++");
    frames(60);
    EXPECT_EQ(goose->counter, 12);
    EXPECT_EQ(honk->playCount(), 3);
    EXPECT_EQ(playLoads, 1);
}

// --- the play scene

struct InMode : InPlay {
    bool mode = true;
    void SetUp() override {
        // As the menu's trigger leaves it: the goose skins saved, the flag on.
        data::AssetRegistry& assets = data::assets();
        InventoryObject& inv = assets.inventory();
        inv.Load();
        if (mode) {
            inv.equippedDuckSkin = assets.mcGooseDuck();
            inv.equippedBallSkinOne = inv.equippedBallSkinTwo = assets.mcGooseBall();
            ASSERT_TRUE(inv.Save());
            assets.gameInfo().mcGooseMode = true;
        }
        InPlay::SetUp();
    }
    const engine::SpriteRenderer& look(const char* name) {
        return *scene().findAny(name)->getComponent<engine::SpriteRenderer>();
    }
    std::string clipName(engine::AudioSource* s) { return s && s->clip() ? s->clip()->name : ""; }
    engine::AudioSource* song(const char* name) {
        return scene().findAny(name)->getComponent<engine::AudioSource>();
    }
};

struct NormalField : InMode {
    NormalField() { mode = false; }
};

TEST_F(InMode, EveryKillerThatFallsIsTheGooseAlsoInPairs) {
    ASSERT_EQ(drops().killerCollectables.size(), 2u);
    playQuietly(true);
    score().score = 40;  // past the drop threshold, killers come quickly
    std::set<std::string> names;
    int mostAtOnce = 0;
    int seen = 0;
    // A killer is new when it was not in the field a frame ago: a later one may be made where
    // the memory of one gone before was.
    std::set<const engine::GameObject*> before;
    for (int f = 0; f < 120 * 60 && (seen < 8 || mostAtOnce < 2); ++f) {
        frames(1);
        const auto killers = scene().findAllWithLabel("Kill Collectable");
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(killers.size()));
        std::set<const engine::GameObject*> now(killers.begin(), killers.end());
        for (const engine::GameObject* k : killers)
            if (!before.count(k)) {
                names.insert(k->name);
                ++seen;
            }
        before = std::move(now);
    }
    EXPECT_GE(seen, 8);
    EXPECT_GE(mostAtOnce, 2);  // a pair came down together
    EXPECT_EQ(names, std::set<std::string>{"McGoose Killer"});
}

TEST_F(InMode, TheDuckAndItsReflectionWearTheGooseAndTheSoundsAreItsOwn) {
    frames(1);
    const engine::Sprite* goose = data::assets().mcGooseDuck()->sprite;
    EXPECT_EQ(look("Duck Picture").sprite, goose);
    EXPECT_EQ(look("Duck Reflection").sprite, goose);
    // Mirrored under the water line, as a reflection of a standing bird must be.
    EXPECT_FLOAT_EQ(scene().findAny("Duck Reflection")->localRotation, 180);
    EXPECT_TRUE(look("Duck Reflection").flipX);
    EXPECT_EQ(clipName(song("Play Song")), "song_mcgoose");
    EXPECT_EQ(clipName(song("Hard Song")), "song_mcgoose");
    EXPECT_EQ(clipName(ender().deathSound), "death_mcgoose");
}

TEST_F(NormalField, KeepsItsKillersPicturesAndSounds) {
    frames(1);
    ASSERT_EQ(drops().killerCollectables.size(), 3u);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& k = drop(drops().killerCollectables[i], 2);
        names.insert(k.name);
        scene().remove(k);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Spike Killer", "Bomb Killer", "Anvil Killer"}));
    EXPECT_EQ(look("Duck Picture").sprite, data::assets().defaultDuck()->sprite);
    EXPECT_NE(look("Duck Reflection").sprite, data::assets().mcGooseDuck()->sprite);
    EXPECT_FLOAT_EQ(scene().findAny("Duck Reflection")->localRotation, 0);
    EXPECT_EQ(clipName(song("Play Song")), "song_play");
    EXPECT_EQ(clipName(song("Hard Song")), "song_hard");
    EXPECT_EQ(clipName(ender().deathSound), "death");
}

}  // namespace
