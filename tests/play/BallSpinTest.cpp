// The ball's picture in the real play scene turns the way the ball travels, at a drawn rate,
// and stands still once the game has ended.
#include <gtest/gtest.h>

#include <cmath>

#include "play/ballMovement.h"
#include "play/ballSpin.h"
#include "tests/play/InPlay.h"

namespace {

struct BallSpin : InPlay {
    ballMovement* ball = nullptr;
    ballSpin* spin = nullptr;

    void SetUp() override {
        InPlay::SetUp();
        playThroughTheIntro();
        ender().gameCanEnd = false;  // the ball may land on the duck: play on
        ASSERT_TRUE(framesUntil([&] { return count("Ball") > 0; }));
        ball = scene().findWithLabel("Ball")->getComponent<ballMovement>();
        spin = ball->gameObject().getComponentInChildren<ballSpin>();
        ASSERT_NE(spin, nullptr) << "the ball skin carries the spin";
    }
    float turned() const { return spin->gameObject().localRotation; }
};

TEST_F(BallSpin, TurnsAgainstItsTravelAtADrawnRateUntilTheEnd) {
    // Each bounce draws a rate and a direction from where the ball goes next.
    int bounces = 0;
    float lastDirection = spin->spinDirection;
    for (int frame = 0; frame < 60 * 20 && bounces < 4; ++frame) {
        const bool wasBouncing = ball->bouncing;
        frames(1);
        if (ball->bouncing && !wasBouncing) {
            ++bounces;
            const float to = ball->newBouncePosition, from = ball->previousBouncePosition;
            if (to > from) {
                EXPECT_LT(spin->spinDirection, 0) << "rolling right turns clockwise";
            } else if (to < from) {
                EXPECT_GT(spin->spinDirection, 0);
            } else {
                EXPECT_EQ(spin->spinDirection, lastDirection) << "no travel, no new spin";
            }
            if (to != from) {
                EXPECT_GE(std::abs(spin->spinDirection), spin->minimumSpinSpeed);
                EXPECT_LE(std::abs(spin->spinDirection), spin->maximumSpinSpeed);
            }
            lastDirection = spin->spinDirection;
        }
    }
    ASSERT_GE(bounces, 2) << "the ball hardly bounced";

    ASSERT_NE(spin->spinDirection, 0);
    float before = turned();
    frames(6);
    EXPECT_NEAR(turned() - before, spin->spinDirection * 6 / 60.f, 1e-2) << "one rate a frame";

    ender().gameCanEnd = true;
    ender().GameOver();
    before = turned();
    seconds(2);
    EXPECT_FLOAT_EQ(turned(), before) << "the picture stops turning at the end";
}

}  // namespace
