// Gems and killers in the real play scene: when the spawner may drop them, a gem that counts
// once however often the duck meets it, killers that end a game once and freeze at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "data/InventoryObject.h"
#include "effects/Spin.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "play/DuckTapControl.h"
#include "play/GemCollectable.h"
#include "tests/play/InPlay.h"

namespace {

using Collectables = InPlay;

// Counts drops by label, so every kind of killer counts alike.
size_t fallen(InPlay& t) { return t.count("Gem") + t.count("Kill Collectable"); }

// ---- the spawner

TEST_F(Collectables, NothingFallsDuringTheIntroThenTheFirstDropComesWithinAnInterval) {
    // With the score already high enough, only the intro is left to hold the spawner back.
    score().score = 10;  // well past the threshold from the first frame
    // Keeps a ball landing on the duck from ending the game while the test waits.
    ender().gameCanEnd = false;
    // The expectation sits inside the condition, so it is checked along the way until the intro is
    // over.
    ASSERT_TRUE(framesUntil([&] {
        EXPECT_EQ(fallen(*this), 0u) << "a drop during the intro";
        return intro().introHasPlayed;
    }));
    EXPECT_TRUE(drops().canSpawn) << "the intro's end lets the spawner go";
    // canSpawn only gives permission; a frame has to run before the spawner starts its wait, which
    // isSpawning shows.
    frames(1);
    EXPECT_TRUE(drops().isSpawning);
    // The longest wait at score 10: lerp(4.2, 2.2, 10 / 80) = 3.95 s.
    EXPECT_TRUE(framesUntil([&] { return fallen(*this) > 0; }, 60 * 4)) << "nothing fell";
}

struct Threshold {
    const char* name;
    int score;
    bool drops;
};
// GoogleTest finds this by overload lookup and uses it in failure messages; without it a plain
// struct is printed as raw bytes.
void PrintTo(const Threshold& c, std::ostream* os) { *os << c.name << " (" << c.score << ")"; }

class SpawnThreshold : public InPlay, public ::testing::WithParamInterface<Threshold> {};

TEST_P(SpawnThreshold, DropsOnlyOnceTheScoreIsPastIt) {
    playQuietly(true);
    // The cases 4 and 5 are only the two sides of the edge while the threshold is 4, so a changed
    // threshold stops the test here.
    ASSERT_EQ(drops().scoreBeforeCollectableSpawns, 4);
    score().score = GetParam().score;
    // Longer than the longest wait of 4.2 seconds, so a spawner that is allowed to drop has had
    // its chance.
    seconds(6);
    EXPECT_EQ(score().score, GetParam().score) << "the frozen ball scored";
    // Any one of the three signs counts: a wait in progress, a killer already counted, or a drop
    // in the scene. At the threshold all three must be absent.
    EXPECT_EQ(drops().isSpawning || drops().killerCounter > 0 || fallen(*this) > 0,
              GetParam().drops);
}

INSTANTIATE_TEST_SUITE_P(Scores, SpawnThreshold,
                         ::testing::Values(Threshold{"AtTheThreshold", 4, false},
                                           Threshold{"OnePast", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Collectables, AWaitingDropNeverFallsOnceTheGameHasEnded) {
    playThroughTheIntro();
    score().score = 10;
    frames(1);
    // The game has to end between the start of a wait and its drop. These two checks make sure
    // that is the moment being tested.
    ASSERT_TRUE(drops().isSpawning);
    ASSERT_EQ(fallen(*this), 0u);
    ender().GameOver();
    EXPECT_FALSE(drops().canSpawn);
    EXPECT_FALSE(drops().isSpawning);
    // Well beyond the longest wait, so a drop that was only delayed would show.
    seconds(8);
    EXPECT_EQ(fallen(*this), 0u);
    EXPECT_FALSE(drops().isSpawning) << "no new wait starts after the end";
}

// ---- where drops appear

// Half the visible height: the view as authored, and as a narrow window widens it.
class DropHeight : public InPlay, public ::testing::WithParamInterface<float> {};

TEST_P(DropHeight, DropsAppearAboveTheVisibleTopAndFallIntoView) {
    playQuietly(true);
    engine::Camera& cam = *scene().mainCamera;
    cam.orthographicSize = GetParam();
    // orthographicSize is half the visible height, so adding it to the camera's y gives the top
    // edge.
    const float top = cam.gameObject().position().y + cam.orthographicSize;
    // Finds the lowest edge of the pictures on the drops themselves or on their direct children.
    // With no drop it returns 1e9, which would pass as "above the view", so the callers first wait
    // for a drop to exist.
    auto lowestPicture = [&] {
        float low = 1e9f;
        for (const char* label : {"Gem", "Kill Collectable"})
            for (engine::GameObject* o : scene().findAllWithLabel(label))
                for (engine::SpriteRenderer* r : scene().findComponents<engine::SpriteRenderer>())
                    if (&r->gameObject() == o || r->gameObject().parent() == o)
                        low = std::min(low, r->bounds().y);
        return low;
    };
    score().score = 10;
    // Inside this loop the counter hides the fixture's drops() function.
    for (int drops = 0; drops < 4; ++drops) {
        const size_t before = fallen(*this);
        ASSERT_TRUE(framesUntil([&] { return fallen(*this) > before; }, 60 * 5)) << "no drop";
        // The frame it was made in is the frame it is first drawn in.
        EXPECT_GE(lowestPicture(), top) << "drop " << drops << " appeared inside the view";
        // Each drop is cleared away before the next, or the older one, having fallen into view,
        // would be measured as the lowest picture.
        for (engine::GameObject* o : scene().findAllWithLabel("Kill Collectable"))
            o->getComponent<KillCollectable>()->DestroyCollectable();
        for (engine::GameObject* o : scene().findAllWithLabel("Gem"))
            o->getComponent<GemCollectable>()->DestroyGem();
        frames(1);
    }
    // One more drop, this time left alone, shows that drops do come into view and are not simply
    // made too high to be seen.
    const size_t before = fallen(*this);
    ASSERT_TRUE(framesUntil([&] { return fallen(*this) > before; }, 60 * 5));
    seconds(0.5f);
    EXPECT_LT(lowestPicture(), top) << "it never fell into view";
}

// The parameter is turned into an int because test names allow only letters, digits and
// underscores, and a float's decimal point would be refused.
INSTANTIATE_TEST_SUITE_P(Views, DropHeight, ::testing::Values(16.f, 24.f), [](const auto& info) {
    return "HalfHeight" + std::to_string(int(info.param));
});

// ---- fall speeds

struct FallCase {
    const char* name;
    bool gem;
    float slow, fast;  // the template's speeds at no and at full difficulty
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class FallSpeed : public InPlay, public ::testing::WithParamInterface<FallCase> {};

// The speed is taken from the score when the drop is made, so the score is set before each drop.
// Raising it to 80 in between must leave the first drop alone.
TEST_P(FallSpeed, IsFixedWhenCreatedAndTheNextOneIsFaster) {
    const FallCase& c = GetParam();
    playQuietly();
    const engine::Template& t = c.gem ? drops().gemCollectable : drops().killerCollectables[1];
    auto speedOf = [&](engine::GameObject& o) {
        return c.gem ? o.getComponent<GemCollectable>()->fallSpeed
                     : o.getComponent<KillCollectable>()->fallSpeed;
    };
    score().score = 0;
    engine::GameObject& early = drop(t, 0);
    frames(1);
    EXPECT_FLOAT_EQ(speedOf(early), c.slow);
    score().score = 80;  // full gem and killer difficulty
    const float y = early.position().y;
    frames(30);
    // Thirty frames are half a second: a gem at 7 falls 3.5 units, where the full speed of 11
    // would give 5.5.
    EXPECT_NEAR(y - early.position().y, c.slow * 0.5f, 1e-3) << "it kept its slow fall";
    // Dropped at another location, away from the first, which is still falling.
    engine::GameObject& late = drop(t, 4);
    frames(1);
    EXPECT_FLOAT_EQ(speedOf(late), c.fast);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FallSpeed,
                         ::testing::Values(FallCase{"Gem", true, 7, 11},
                                           FallCase{"Killer", false, 9, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- gems

// A gem right above the duck, and what the wallet shows once it has counted up.
struct GemPickup : InPlay {
    GemCollectable* gem = nullptr;
    void SetUp() override {
        InPlay::SetUp();
        playQuietly();
    }
    // Returns once the gem has been taken, which shows as canScore turning false. The wallet may
    // still be counting up at that point, so tests that read it wait a second more.
    void dropOnTheDuck() {
        gem = drop(drops().gemCollectable, 2, duck().position().y + 2.5f)
                  .getComponent<GemCollectable>();
        ASSERT_TRUE(framesUntil([&] { return !gem->canScore; }, 60)) << "the duck missed it";
    }
};

TEST_F(GemPickup, TwoDuckContactsInOneFrameAddOneGem) {
    // A second duck box beside the first, as a wider duck would have: the gem meets both in
    // the same physics step.
    engine::GameObject& wing = scene().createObject("Duck Wing", &duck());
    // The label, category and mask match the duck's own, so the gem treats this box as the duck.
    // Without them only one contact would happen and the test would prove nothing.
    wing.label = "Duck";
    const auto& body = *duck().getComponent<engine::BoxCollider>();
    auto& box = wing.addComponent<engine::BoxCollider>();
    box.size = body.size;
    box.isTrigger = true;
    box.category = body.category;
    box.mask = body.mask;
    const int before = inventory().gameCurrency;
    dropOnTheDuck();
    seconds(1);
    EXPECT_EQ(inventory().gameCurrency, before + 1);
    EXPECT_EQ(score().collectedGems, 1);
}

TEST_F(GemPickup, TheDuckSteppingAwayAndBackAddsNothingMore) {
    const int before = inventory().gameCurrency;
    dropOnTheDuck();
    // Read after the pick-up, so it already includes this gem and must not change again, whereas
    // the wallet's starting value was read before it.
    const int lifetime = inventory().lifetimeGemsCollected;
    auto* control = duck().getComponent<DuckTapControl>();
    control->MoveRight();
    frames(10);
    control->MoveLeft();
    frames(10);
    seconds(1);
    EXPECT_EQ(inventory().gameCurrency, before + 1);
    EXPECT_EQ(inventory().lifetimeGemsCollected, lifetime);
    EXPECT_EQ(score().collectedGems, 1);
    EXPECT_EQ(count("Gem"), 0u) << "the collected gem leaves after its pop";
}

// 9998 and 9999 are the two sides of the edge where the gem's own sound begins, and 12000 lies
// well above it.
struct WalletCase {
    int gems;
    bool ownSound;
};
void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.gems << " gems"; }

class GemWallet : public GemPickup, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(GemWallet, TheGemsOwnSoundPlaysOnlyFromAlmostFull) {
    inventory().gameCurrency = GetParam().gems;
    // The plays are compared as a difference, so earlier pick-up sounds would not matter.
    const int played = drops().gemPickupSfx->playCount();
    dropOnTheDuck();
    EXPECT_EQ(drops().gemPickupSfx->playCount() - played, GetParam().ownSound ? 1 : 0);
    // The gem counts towards the game's total in each case, whichever sound is played.
    EXPECT_EQ(score().collectedGems, 1);
}

INSTANTIATE_TEST_SUITE_P(Wallets, GemWallet,
                         ::testing::Values(WalletCase{9998, false}, WalletCase{9999, true},
                                           WalletCase{12000, true}),
                         [](const auto& info) { return "Gems" + std::to_string(info.param.gems); });

// ---- killers

TEST_F(Collectables, AKillerOnTheDuckEndsTheGameOnce) {
    playQuietly();
    // The end of the game depends on this flag, so it is switched on before the killer is dropped.
    ender().gameCanEnd = true;
    drop(drops().killerCollectables[0], 2, duck().position().y + 2.5f);
    ASSERT_TRUE(framesUntil([&] { return ender().gameHasEnded; }, 60)) << "the killer missed";
    EXPECT_EQ(inventory().deathCount, 1);
    // Another one after the end falls on the duck as well, and ends nothing again.
    engine::GameObject& late = drop(drops().killerCollectables[1], 2, duck().position().y + 2.5f);
    const float y = late.position().y;
    // Checked each frame: further down it splashes into the pond and is gone.
    ASSERT_TRUE(framesUntil([&] { return late.position().y < y - 2; }, 30))
        << "it stopped on the duck";
    EXPECT_EQ(inventory().deathCount, 1);
    // Makes sure there is a save before the next line dereferences it; the death has to reach the
    // file as well as the inventory.
    ASSERT_TRUE(saveFile());
    EXPECT_EQ((*saveFile())["deathCount"], 1);
}

class KillerAtTheEnd : public InPlay, public ::testing::WithParamInterface<int> {};

// The parameter is an index into killerCollectables, so each kind is tested by itself.
TEST_P(KillerAtTheEnd, FreezesWhereItIsAndStopsSpinning) {
    playQuietly();
    engine::GameObject& killer = drop(drops().killerCollectables.at(GetParam()), 0);
    // The killer is first seen moving between two frames; one that had never started to fall would
    // pass the freeze check for the wrong reason.
    frames(10);
    const float fallingFrom = killer.position().y;
    frames(1);
    ASSERT_LT(killer.position().y, fallingFrom) << "it was falling";

    ender().gameCanEnd = true;
    ender().GameOver();
    EXPECT_EQ(logged("killer frozen"), 1u);
    const float y = killer.position().y;
    // May be null for a killer that has no spinning part, in which case only its height is
    // checked.
    Spin* spin = killer.getComponentInChildren<Spin>();
    const float turned = spin ? spin->gameObject().localRotation : 0;
    seconds(2);
    EXPECT_FLOAT_EQ(killer.position().y, y);
    if (spin) {
        EXPECT_EQ(spin->spinSpeed, 0);
        EXPECT_FLOAT_EQ(spin->gameObject().localRotation, turned);
    }
}

std::string killerName(const ::testing::TestParamInfo<int>& info) {
    // The order must follow killerCollectables, since the same index picks both the template and
    // the name.
    static const char* const names[] = {"Spike", "Bomb", "Anvil"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillerAtTheEnd, ::testing::Values(0, 1, 2), killerName);

}  // namespace

// A drop that misses splashes into the pond where it meets the water. A splash that has played
// out waits hidden and is the next drop's, shown again where that one falls; two drops in the
// water at once get a splash each.
TEST_F(Collectables, SplashesThatPlayedOutAreTheNextDropsSplashes) {
    playQuietly();
    // Includes hidden splashes but leaves out those about to be removed, so its size tells how
    // many are kept for reuse.
    auto splashes = [&] {
        std::vector<engine::GameObject*> out;
        for (const auto& o : scene().objects())
            if (o->name == "Splash" && !o->markedForRemoval()) out.push_back(o.get());
        return out;
    };
    auto shown = [&] {
        size_t n = 0;
        // Each visible splash adds one, as the bool converts to 0 or 1.
        for (engine::GameObject* s : splashes()) n += s->shownInHierarchy();
        return n;
    };
    const float duckX = duck().position().x;
    // Takes the left end unless the duck is within 2 units of it, and then the right end, so that
    // the drop misses and reaches the water. The other spot is its inner neighbour, far enough off
    // to show that a reused splash has moved.
    const int away = std::abs(location(0).position().x - duckX) > 2 ? 0 : 4;
    const int other = away == 0 ? 1 : 3;
    drop(drops().gemCollectable, away, -9.f);
    ASSERT_TRUE(framesUntil([&] { return shown() == 1; }, 120)) << "no splash";
    engine::GameObject* first = splashes().at(0);
    EXPECT_NEAR(first->position().x, location(away).position().x, 0.01f);
    ASSERT_TRUE(framesUntil([&] { return shown() == 0; }, 120)) << "the splash never ended";
    frames(1);
    ASSERT_EQ(splashes().size(), 1u) << "kept, hidden";

    drop(drops().gemCollectable, other, -9.f);
    ASSERT_TRUE(framesUntil([&] { return shown() == 1; }, 120));
    ASSERT_EQ(splashes().size(), 1u);
    // The same object is used again, not a new one that happens to look alike.
    EXPECT_EQ(splashes()[0], first);
    EXPECT_NEAR(first->position().x, location(other).position().x, 0.01f);
    // Only three frames in, the ring must still be small. A splash shown again without restarting
    // its animation would keep its later size.
    frames(3);
    EXPECT_LT(first->findChild("Splash Ring")->localScale.x, 0.6f) << "its animation began again";
    ASSERT_TRUE(framesUntil([&] { return shown() == 0; }, 120));

    // One hidden splash is waiting but two are needed at once, so the second drop has to get a new
    // one and the total grows to two.
    drop(drops().gemCollectable, away, -9.f);
    drop(drops().killerCollectables[0], other, -9.f);
    ASSERT_TRUE(framesUntil([&] { return shown() == 2; }, 120));
    EXPECT_EQ(splashes().size(), 2u);
}
