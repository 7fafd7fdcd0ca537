// A game's balls are the last game's, taken back from their pool: whether that game ended with a
// ball on the duck or another way, and with one ball or two, the next game's balls start and
// fly exactly as fresh ones do.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Graphics.h"
#include "play/LandingSquash.h"
#include "play/ballSpawner.h"
#include "play/ballSpin.h"
#include "tests/play/InPlay.h"

namespace {

// What a ball's tree holds that its frames read or change, as text a failure shows.
void describe(const engine::GameObject& o, std::string& out) {
    char line[320];
    const engine::Vec3 p = o.position();
    const engine::Vec2 sc = o.lossyScale();
    std::snprintf(line, sizeof line, "%s shown=%d at=(%.4f,%.4f) turn=%.3f scale=(%.3f,%.3f)\n",
                  o.name.c_str(), o.shownInHierarchy(), p.x, p.y, o.rotation(), sc.x, sc.y);
    out += line;
    if (auto* m = o.getComponent<ballMovement>()) {
        std::snprintf(line, sizeof line,
                      "  falling=%d bouncing=%d frozen=%d first=%d target=%.4f from=%.4f "
                      "speeds=(%.4f,%.4f) fall=%.4f height=%.4f ripple=%d linked=%d%d%d\n",
                      m->falling, m->bouncing, m->freezeBall, m->firstBounce, m->newBouncePosition,
                      m->previousBouncePosition, m->bounceVelocity, m->ballTravelVelocity,
                      m->fallSpeed, m->bounceHeight, m->useRippleOnBounce, m->duck != nullptr,
                      m->gameOverScript != nullptr, m->ballSpinScript != nullptr);
        out += line;
    }
    if (auto* b = o.getComponent<engine::RigidBody>()) {
        const engine::Vec2 v = b->velocity();
        std::snprintf(line, sizeof line, "  velocity=(%.4f,%.4f) locks=%d%d%d\n", v.x, v.y,
                      b->freezePositionX, b->freezePositionY, b->freezeRotation);
        out += line;
    }
    if (auto* a = o.getComponent<engine::AudioSource>()) {
        std::snprintf(line, sizeof line, "  sound=%d volume=%.3f pitch=%.3f\n",
                      a->clip() != nullptr, a->volume(), a->pitch());
        out += line;
    }
    if (auto* s = o.getComponent<ballSpin>()) {
        std::snprintf(line, sizeof line, "  spin=%.3f\n", s->spinDirection);
        out += line;
    }
    for (const engine::GameObject* c : o.children()) describe(*c, out);
}

struct Case {
    const char* name;
    bool twoBalls;
    bool hitTheDuck;  // the game ends with the first ball on the duck, else a killer ends it
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReusedBalls : public InPlay, public ::testing::WithParamInterface<Case> {
  protected:
    ballSpawner& spawner() { return *scene().findComponent<ballSpawner>(); }
    // Starts a game's balls from the same draws and the same field every time, then lets them
    // fly a second.
    void startBalls() {
        drops().CanSpawnFalse();
        spawner().ballNumber = 0;
        seconds(0.5f);  // the duck back in the middle
        // The same place in the cycle of physics steps to frames (five steps in six frames).
        ASSERT_TRUE(framesUntil([&] { return scene().frame() % 6 == 0; }, 6));
        engine::random::seed(11);
        spawner().ballNumber = 1;
        frames(1);
        if (GetParam().twoBalls) {
            spawner().ballNumber = 2;
            ASSERT_TRUE(framesUntil([&] { return count("Ball") == 2; }, 200)) << "no second ball";
        }
        seconds(1);
    }
    std::string described() {
        std::string out;
        for (const char* name : {"Ball One", "Ball Two"})
            if (engine::GameObject* b = scene().find(name)) describe(*b, out);
        return out;
    }
    void endTheGame() {
        ender().gameCanEnd = true;
        if (GetParam().hitTheDuck) {
            scene().find("Ball One")->setPosition(duck().position());
            ASSERT_TRUE(framesUntil([&] { return ender().gameHasEnded; }, 10)) << "no hit";
        } else {
            ender().GameOver();
        }
        seconds(1);
        ender().ResetLevel();
        ASSERT_TRUE(framesUntil([&] { return count("Ball") == 0; }, 10));
    }
};

TEST_P(ReusedBalls, TheNextGamesBallsAreTheLastOnesAndFlyAsFreshOnes) {
    // Built afresh first, for the balls to compare with.
    engine::setPooling(false);
    struct PoolingBackOn {
        ~PoolingBackOn() { engine::setPooling(true); }
    } backOn;
    playThroughTheIntro();
    ASSERT_TRUE(framesUntil([&] { return count("Ball") == 1; })) << "no ball came";
    ender().gameCanEnd = false;
    endTheGame();  // the intro's ball goes; the next ones start from a known field
    startBalls();
    const std::string fresh = described();
    endTheGame();

    // Then from the pool: the ones built ahead, and after their game, the same ones again.
    engine::setPooling(true);
    startBalls();
    engine::GameObject* first = scene().find("Ball One");
    ASSERT_NE(first, nullptr);
    endTheGame();
    startBalls();
    EXPECT_EQ(scene().find("Ball One"), first) << "not taken from the pool";
    EXPECT_EQ(described(), fresh);
}

INSTANTIATE_TEST_SUITE_P(Games, ReusedBalls,
                         ::testing::Values(Case{"OneBallOnTheDuck", false, true},
                                           Case{"OneBallKillerEnd", false, false},
                                           Case{"TwoBallsOnTheDuck", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
