// The cheat panel: gems through the wallet's counted add, every skin granted, back to the
// starter skins, and the confirmation sound after each; the skin changes reach the save file.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/Cheats.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "progression/UpdateWallet.h"
#include "tests/data/DataTestSupport.h"

namespace datatest {
namespace {

// Calls the queued operation from its frame hook, as the panel's button click does.
struct Presser : engine::Component {
    // At most one call waits here; it is empty between presses.
    std::function<void()> pending;
    void update() override {
        // The exchange empties `pending` before the call runs. update() comes round every frame,
        // so without it one press would repeat the cheat on each later frame.
        if (auto call = std::exchange(pending, nullptr)) call();
    }
};

// Fixture for every cheat test. build() has to come first, since the scene and the pointers below
// are null until then; press() then queues one cheat and runs the frame that performs it.
class CheatPanel : public DataTest {
  protected:
    // The scene goes while the fixture's other members still exist. Left to the destructor,
    // `walletCalls`, declared after it, would be destroyed before the components whose hook
    // captures this fixture.
    void TearDown() override { scene.reset(); }

    // The panel with the run's assets; `realWallet` binds a gem counter as the menu does,
    // otherwise the wallet hook only records its calls.
    void build(bool realWallet) {
        // With no save file yet, this load gives the starter skins, so each test begins with one
        // duck slot and one ball slot.
        inventory().Load();
        scene = std::make_unique<engine::Scene>("PP_MainMenu");
        scene->begin([&](engine::Scene& s) {
            engine::GameObject& panel = s.createObject("Cheat Menu");
            cheats = &panel.addComponent<Cheats>();
            cheats->inventory = &inventory();
            cheats->duckList = &data::assets().duckList();
            cheats->ballList = &data::assets().ballList();
            cheats->defaultDuck = data::assets().defaultDuck();
            cheats->defaultBall = data::assets().defaultBall();
            sound = &s.createObject("Cheat Sound").addComponent<engine::AudioSource>();
            cheats->cheatActivated = sound;
            if (realWallet) {
                wallet = &s.createObject("Wallet").addComponent<UpdateWallet>();
                wallet->inventory = &inventory();
                wallet->counterTime = 0.001f;
                // Captures the pointer's value, not the fixture, so the hook keeps calling this
                // wallet whatever the member holds later.
                cheats->updateWallet.AddGems = [w = wallet](int32_t n, bool c) {
                    w->AddGems(n, c);
                };
            } else {
                // Nothing is added to the record here, so a test sees exactly what the cheat asked
                // for, call by call.
                cheats->updateWallet.AddGems = [this](int32_t n, bool c) {
                    walletCalls.emplace_back(n, c);
                };
            }
            presser = &s.createObject("Presser").addComponent<Presser>();
        });
    }
    void frame() {
        scene->update(1.f / 60.f);
        scene->endFrame();
    }
    // The cheat runs inside the scene's update, through Presser, and not straight from the test
    // body. One press is exactly one frame, so work the cheat spreads over time needs further
    // frame() calls.
    void press(void (Cheats::*op)()) {
        presser->pending = [this, op] { (cheats->*op)(); };
        frame();
    }
    // What the save file holds, read back into the record.
    void reloadFromFile() {
        // Both lists are emptied first, so skins found afterwards came from the file and not from
        // memory. The other members are not cleared, so checks on those belong before this call.
        inventory().unlockedDuckSkins.clear();
        inventory().unlockedBallSkins.clear();
        inventory().Load();
    }

    // Owns the objects behind the raw pointers below, which are invalid once it is reset.
    std::unique_ptr<engine::Scene> scene;
    Cheats* cheats = nullptr;
    engine::AudioSource* sound = nullptr;
    // Stays null unless build(true) was called.
    UpdateWallet* wallet = nullptr;
    Presser* presser = nullptr;
    // Amount and flag of each AddGems call, in order; filled only after build(false).
    std::vector<std::pair<int32_t, bool>> walletCalls;
};

// The cheat is held as a pointer to member, so one test body can press either button.
struct GemCase {
    const char* name;
    void (Cheats::*op)();
    int32_t gems;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes; it must stay in the struct's namespace.
void PrintTo(const GemCase& c, std::ostream* os) { *os << c.name; }

class GemCheat : public CheatPanel, public ::testing::WithParamInterface<GemCase> {};

TEST_P(GemCheat, AsksTheWalletForACountedRewardAndSavesNothing) {
    build(false);
    press(GetParam().op);
    // Comparing the whole list also catches a second call: AddDosh must leave exactly {100,
    // false}.
    EXPECT_EQ(walletCalls, (std::vector<std::pair<int32_t, bool>>{{GetParam().gems, false}}));
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_FALSE(inventory().CheckData());  // a new player's file is still unwritten
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Gems, GemCheat,
                         ::testing::Values(GemCase{"AddDosh", &Cheats::AddDosh, 100},
                                           GemCase{"MaxGems", &Cheats::MaxGems, 99999}),
                         [](const auto& info) { return std::string(info.param.name); });

// 99950 + 100 would be 100050, so the balance stops at 99999 and only 49 gems fit. The lifetime
// total still takes all 100: 7 + 100 = 107.
TEST_F(CheatPanel, AddDoshNearTheCapStopsAt99999ButCountsEveryGemAsCollected) {
    build(true);
    inventory().gameCurrency = 99950;
    inventory().lifetimeGemsCollected = 7;
    press(&Cheats::AddDosh);
    // The limit of 600 frames, ten simulated seconds, keeps a counter that never finishes from
    // hanging the test; the check after the loop reports that case.
    for (int f = 0; f < 600 && wallet->isCountingUp; ++f) frame();
    EXPECT_FALSE(wallet->isCountingUp);
    EXPECT_EQ(inventory().gameCurrency, 99999);
    EXPECT_EQ(inventory().lifetimeGemsCollected, 107);
}

struct GrantCase {
    const char* name;
    void (Cheats::*op)();
    // Chooses the list, the slots and the starter together; it must match the kind that `op`
    // grants.
    bool ducks;
};
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class GrantAll : public CheatPanel, public ::testing::WithParamInterface<GrantCase> {
  protected:
    std::vector<ItemObject*> list() const {
        std::vector<ItemObject*> out;
        if (GetParam().ducks)
            for (DuckObject* d : data::assets().duckList().duckSkins) out.push_back(d);
        else
            for (BallObject* b : data::assets().ballList().ballSkins) out.push_back(b);
        return out;
    }
    // Refers to the live list in the registry's record, so it can be called again after a reload
    // and shows the new contents.
    std::vector<SkinSlot>& slots() const {
        return GetParam().ducks ? inventory().unlockedDuckSkins : inventory().unlockedBallSkins;
    }
    ItemObject* starter() const {
        // The cast is needed because the two branches have unrelated pointer types; with one made
        // an ItemObject*, the other converts to it.
        return GetParam().ducks ? static_cast<ItemObject*>(data::assets().defaultDuck())
                                : data::assets().defaultBall();
    }
};

// The grant adds one of every listed skin. The starter already had one, so it goes to 1 + 1 = 2 in
// its old slot, and the slot count equals the list's length.
TEST_P(GrantAll, NewPlayerOwnsEveryListSkinOnceTheStarterTwiceAndItIsSaved) {
    build(false);
    ASSERT_EQ(slots().size(), 1u);
    press(GetParam().op);
    EXPECT_EQ(sound->playCount(), 1);
    reloadFromFile();
    const std::vector<ItemObject*> skins = list();
    // With the starter alone in the list, the loop below would check nothing.
    ASSERT_GT(skins.size(), 1u);
    ASSERT_EQ(slots().size(), skins.size());
    // The starter's slot stays first; the others follow in list order.
    EXPECT_EQ(slots()[0].skin, starter());
    EXPECT_EQ(slots()[0].amount, 2);
    size_t next = 1;
    for (ItemObject* skin : skins) {
        // The starter may stand anywhere in the list, but its slot was checked above, so it must
        // not advance `next`.
        if (skin == starter()) continue;
        ASSERT_LT(next, slots().size());
        EXPECT_EQ(slots()[next].skin, skin) << skin->skinName;
        EXPECT_EQ(slots()[next].amount, 1) << skin->skinName;
        ++next;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrantAll,
                         ::testing::Values(GrantCase{"Ducks", &Cheats::AddAllDuckSkins, true},
                                           GrantCase{"Balls", &Cheats::AddAllBallSkins, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheatPanel, ClearInventoryLeavesOnlyTheStartersAndKeepsWhatIsEquipped) {
    build(false);
    press(&Cheats::AddAllDuckSkins);
    press(&Cheats::AddAllBallSkins);
    DuckObject* fancyDuck = data::assets().duckList().duckSkins.back();
    BallObject* fancyBall = data::assets().ballList().ballSkins.back();
    // If the last duck were the starter, the check that an unowned skin stays worn would prove
    // nothing.
    ASSERT_NE(fancyDuck, data::assets().defaultDuck());
    inventory().equippedDuckSkin = fancyDuck;
    inventory().equippedBallSkinOne = inventory().equippedBallSkinTwo = fancyBall;
    inventory().gameCurrency = 321;
    press(&Cheats::ClearInventory);
    // One for each press: two grants and the clear.
    EXPECT_EQ(sound->playCount(), 3);
    EXPECT_EQ(inventory().equippedDuckSkin, fancyDuck);  // no longer owned, still worn
    EXPECT_EQ(inventory().equippedBallSkinOne, fancyBall);
    EXPECT_EQ(inventory().gameCurrency, 321);
    // The equipped skins and the gems were checked before this, because the load may replace them
    // in memory.
    reloadFromFile();
    ASSERT_EQ(inventory().unlockedDuckSkins.size(), 1u);
    ASSERT_EQ(inventory().unlockedBallSkins.size(), 1u);
    EXPECT_EQ(inventory().unlockedDuckSkins[0].skin, data::assets().defaultDuck());
    // The grant had raised it to 2, so the clear resets the amount and does more than drop the
    // other slots.
    EXPECT_EQ(inventory().unlockedDuckSkins[0].amount, 1);
    EXPECT_EQ(inventory().unlockedBallSkins[0].skin, data::assets().defaultBall());
    EXPECT_EQ(inventory().unlockedBallSkins[0].amount, 1);
}

}  // namespace
}  // namespace datatest
