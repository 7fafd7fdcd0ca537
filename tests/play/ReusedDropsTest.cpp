// Gems and killers are reused across games: one whose first life ended (collected, fallen into
// the pond, cleared by the next game's reset) comes back exactly as a fresh one starts, and
// behaves as one.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "effects/Spin.h"
#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "play/GemCollectable.h"
#include "tests/play/InPlay.h"

namespace {

// What a drop's tree holds that its frames read or change, as text a failure shows.
void describe(const engine::GameObject& o, std::string& out) {
    // Each snprintf into this buffer stops at 255 characters, so a very long name would shorten
    // its line instead of writing past the end.
    char line[256];
    const engine::Vec3 p = o.position();
    const engine::Vec2 sc = o.lossyScale();
    // Numbers are rounded before they are compared: positions that differ by less than about
    // 0.0001 print alike, which keeps tiny float differences from failing the test.
    std::snprintf(line, sizeof line, "%s shown=%d at=(%.4f,%.4f) turn=%.3f scale=(%.3f,%.3f)\n",
                  o.name.c_str(), o.shownInHierarchy(), p.x, p.y, o.rotation(), sc.x, sc.y);
    out += line;
    if (auto* r = o.getComponent<engine::SpriteRenderer>()) {
        std::snprintf(line, sizeof line, "  colour=(%.3f,%.3f,%.3f,%.3f)\n", r->color.r, r->color.g,
                      r->color.b, r->color.a);
        out += line;
    }
    if (auto* g = o.getComponent<GemCollectable>()) {
        // The link is printed as 0 or 1, not as an address, so the text says whether the gem still
        // has its score object without depending on where that lies in memory.
        std::snprintf(line, sizeof line, "  gem fall=%.4f moves=%d scores=%d linked=%d\n",
                      g->fallSpeed, g->canMove, g->canScore, g->score != nullptr);
        out += line;
    }
    if (auto* k = o.getComponent<KillCollectable>()) {
        std::snprintf(line, sizeof line, "  killer fall=%.4f moves=%d spin=%d linked=%d\n",
                      k->fallSpeed, k->canMove, k->spin != nullptr, k->gameOverScript != nullptr);
        out += line;
    }
    if (auto* s = o.getComponent<Spin>()) {
        std::snprintf(line, sizeof line, "  spin=%.2f\n", s->spinSpeed);
        out += line;
    }
    if (auto* a = o.getComponent<engine::Animator>()) {
        std::snprintf(line, sizeof line, "  clip=%s at=%.4f\n", a->current().c_str(),
                      a->clipTime());
        out += line;
    }
    if (auto* b = o.getComponent<engine::RigidBody>()) {
        const engine::Vec2 v = b->velocity();
        std::snprintf(line, sizeof line, "  velocity=(%.4f,%.4f)\n", v.x, v.y);
        out += line;
    }
    // Children are appended in their stored order, so a child that is missing, added or moved to
    // another place in the list changes the text as well.
    for (const engine::GameObject* c : o.children()) describe(*c, out);
}

std::string described(const engine::GameObject& o) {
    std::string out;
    describe(o, out);
    return out;
}

enum class End { Collected, IntoThePond, ClearedByTheReset };

struct Case {
    const char* name;
    // A killer's number is its index in killerCollectables, read with at(), which throws if the
    // index is out of range.
    int kind;  // -1 the gem, else a killer
    End end;
};
// Lets googletest show the case by name when it fails; without it the struct would be printed as
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReusedDrop : public InPlay, public ::testing::WithParamInterface<Case> {
  protected:
    const engine::Template& kind() {
        const int k = GetParam().kind;
        return k < 0 ? drops().gemCollectable : drops().killerCollectables.at(k);
    }
    const char* label() { return GetParam().kind < 0 ? "Gem" : "Kill Collectable"; }
    // A location away from the duck, so nothing meets it unless a test moves it there.
    int away() { return std::abs(location(0).position().x - duck().position().x) > 2 ? 0 : 4; }
    // Brings about the end the case asks for, then waits until no drop with this label is counted.
    // It returns void because ASSERT_TRUE leaves the function with a plain return.
    void endItsLife(engine::GameObject& o) {
        switch (GetParam().end) {
            case End::Collected: {
                const engine::Vec3 d = duck().position();
                // Just above the duck, in its own column, so the frames run below let the two
                // meet.
                o.setPosition({d.x, d.y + 0.5f, 0});
                break;
            }
            case End::IntoThePond: o.setPosition({o.position().x, -10.6f, 0}); break;
            case End::ClearedByTheReset:
                // This end needs a whole game over: end the game, let a second pass, then reset.
                // The drop itself is never moved; the reset has to clear it.
                ender().gameCanEnd = true;
                ender().GameOver();
                seconds(1);  // frozen, faded
                ender().ResetLevel();
                break;
        }
        ASSERT_TRUE(framesUntil([&] { return count(label()) == 0; }, 120)) << "it never went";
        frames(1);
        // The reset starts another game, so the quiet conditions of the first life are set up
        // again before the second is compared with it.
        if (GetParam().end == End::ClearedByTheReset) playQuietly();
    }
};

// Takes the same drop through two lives and compares its whole tree as text after the same number
// of frames in each.
TEST_P(ReusedDrop, ComesBackAsAFreshOneAndPlaysTheSame) {
    playQuietly();
    // Chosen once and used for both lives, so the positions in the two descriptions can be equal.
    const int at = away();
    engine::GameObject& first = drop(kind(), at);
    frames(30);
    const std::string fresh = described(first);

    endItsLife(first);
    engine::GameObject& again = drop(kind(), at);
    // The comparison below means something only for the same object. A newly built drop would
    // match the first one without showing anything about reuse.
    ASSERT_EQ(&again, &first) << "not taken from the pool";
    frames(30);
    EXPECT_EQ(described(again), fresh);

    // A second life ends as the first did: it still meets the duck and the water.
    const int gemsBefore = score().collectedGems;
    // Adding a bool adds 0 or 1, so n counts the splashes on show. The lambda is called on the
    // spot, which lets the result be const.
    const size_t shownSplashes = [&] {
        size_t n = 0;
        for (const auto& o : scene().objects()) n += o->name == "Splash" && o->shownInHierarchy();
        return n;
    }();
    endItsLife(again);
    // Only a collected gem adds to the tally, and by exactly one: a reused gem that scored twice
    // would fail here too.
    if (GetParam().end == End::Collected && GetParam().kind < 0) {
        EXPECT_EQ(score().collectedGems, gemsBefore + 1);
    }
    if (GetParam().end == End::IntoThePond) {
        size_t n = 0;
        for (const auto& o : scene().objects()) n += o->name == "Splash";
        EXPECT_GE(n, shownSplashes + 1) << "no splash";
    }
}

// The name of each case becomes the end of its test name. No killer is paired with Collected,
// because a killer that meets the duck ends the game; the separate test below covers that.
INSTANTIATE_TEST_SUITE_P(Lives, ReusedDrop,
                         ::testing::Values(Case{"GemCollected", -1, End::Collected},
                                           Case{"GemIntoThePond", -1, End::IntoThePond},
                                           Case{"GemClearedByTheReset", -1, End::ClearedByTheReset},
                                           Case{"SpikeIntoThePond", 0, End::IntoThePond},
                                           Case{"BombClearedByTheReset", 1, End::ClearedByTheReset},
                                           Case{"AnvilIntoThePond", 2, End::IntoThePond}),
                         [](const auto& info) { return std::string(info.param.name); });

// A killer that meets the duck in its second life ends the game, as a fresh one does.
TEST_F(InPlay, AReusedKillerStillEndsTheGame) {
    playQuietly();
    engine::GameObject& first = drop(drops().killerCollectables.at(0), 0);
    frames(5);
    first.setPosition({first.position().x, -10.6f, 0});
    // The first life has to be over before the next drop is asked for, or the pool would have
    // nothing to hand back and the identity check would fail.
    ASSERT_TRUE(framesUntil([&] { return count("Kill Collectable") == 0; }, 60));
    frames(1);
    engine::GameObject& again = drop(drops().killerCollectables.at(0), 0);
    ASSERT_EQ(&again, &first);
    frames(5);
    // Raised only now, right before the contact under test, so the game over awaited below belongs
    // to the second life.
    ender().gameCanEnd = true;
    const engine::Vec3 d = duck().position();
    again.setPosition({d.x, d.y + 0.5f, 0});
    EXPECT_TRUE(framesUntil([&] { return ender().gameHasEnded; }, 30));
}

}  // namespace
