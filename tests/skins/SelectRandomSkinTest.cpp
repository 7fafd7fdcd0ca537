// The capsule draw by weight: each skin owns a range of the roll as wide as its weight, balls
// first, then ducks; over a seeded run a common comes up about four times as often as a rare,
// and a skin of weight 0 never does.
#include <gtest/gtest.h>

#include <map>

#include "data/AssetRegistry.h"
#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/core/Random.h"
#include "skins/SelectRandomSkin.h"

namespace {

struct Draw : ::testing::Test {
    data::AssetRegistry& assets = data::assets();
    BallListObject balls;
    DuckListObject ducks;
    SelectRandomSkin select;

    void SetUp() override {
        ASSERT_GE(assets.ballList().ballSkins.size(), 2u);
        ASSERT_GE(assets.duckList().duckSkins.size(), 2u);
        select.ballList = &balls;
        select.duckList = &ducks;
        select.inventory = &assets.inventory();
    }
    BallObject* ball(int i) { return assets.ballList().ballSkins[i]; }
    DuckObject* duck(int i) { return assets.duckList().duckSkins[i]; }
};

TEST_F(Draw, EachSkinOwnsARangeAsWideAsItsWeightBallsFirst) {
    BallObject* a = ball(0);
    DuckObject* b = duck(0);
    a->rollChance = 10;
    b->rollChance = 30;
    balls.ballSkins = {a};
    ducks.duckSkins = {b};
    select.buildTable();
    ASSERT_EQ(select.maxRoll(), 40);
    const struct {
        int roll;
        const ItemObject* skin;
    } cases[] = {{0, a}, {9, a}, {10, b}, {39, b}, {40, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(select.skinAt(c.roll), c.skin) << c.roll;
}

TEST_F(Draw, ACommonComesUpAboutFourTimesAsOftenAsARareAndWeightZeroNever) {
    BallObject* rare = ball(0);
    BallObject* never = ball(1);
    DuckObject* common = duck(1);
    rare->rollChance = 10;
    never->rollChance = 0;
    common->rollChance = 40;
    balls.ballSkins = {rare, never};
    ducks.duckSkins = {common};
    select.buildTable();
    engine::random::seed(11);
    std::map<const ItemObject*, int> seen;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(select.DrawSkin());
        ++seen[select.keptSkin()];
    }
    EXPECT_EQ(seen[never], 0);
    ASSERT_GT(seen[rare], 0);
    const double ratio = static_cast<double>(seen[common]) / seen[rare];
    EXPECT_NEAR(ratio, 4.0, 0.5);
    // Every draw was kept in the inventory: the slots counted each one.
    int kept = 0;
    for (const SkinSlot& s : assets.inventory().unlockedDuckSkins)
        if (s.skin == common) kept = s.amount;
    EXPECT_GE(kept, seen[common]);
}

TEST_F(Draw, NothingToDrawKeepsNothingAndChangesNoInventory) {
    ball(0)->rollChance = 0;
    balls.ballSkins = {ball(0)};
    ducks.duckSkins = {};
    select.buildTable();
    const auto before = assets.inventory().unlockedBallSkins.size();
    EXPECT_FALSE(select.DrawSkin());
    EXPECT_EQ(select.keptSkin(), nullptr);
    EXPECT_EQ(assets.inventory().unlockedBallSkins.size(), before);
}

}  // namespace
