// Smooth damping, the random draws' bounds and the number texts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

TEST(SmoothDamp, ConvergesWithoutEverPassingTheTarget) {
    for (float target : {10.f, -3.f}) {
        for (float smooth : {0.05f, 0.3f, 2.f}) {
            // smoothDamp keeps its speed in v from one step to the next, so position and speed
            // start afresh for each pair of target and smooth time.
            float x = 0, v = 0;
            // 2000 steps of 1/60 are about 33 seconds, over sixteen times the longest smooth time,
            // so even that one has settled.
            for (int i = 0; i < 2000; ++i) {
                x = engine::smoothDamp(x, target, v, smooth, 1.f / 60.f);
                // x starts at 0, so a positive target is approached from below and a negative one
                // from above. The bound is checked after each step, since an overshoot could be
                // gone by the end.
                if (target > 0) ASSERT_LE(x, target);
                else ASSERT_GE(x, target);
            }
            EXPECT_NEAR(x, target, 1e-3) << "smooth time " << smooth;
        }
    }
}

TEST(SmoothDamp, ALargeStepLandsOnTheTargetAndAZeroStepStays) {
    // A speed of 50 towards a target one unit away, over a step a hundred times the smooth time,
    // would carry x far past it.
    float v = 50;
    EXPECT_EQ(engine::smoothDamp(0, 1, v, 0.1f, 10.f), 1.f);
    float w = 0;
    EXPECT_EQ(engine::smoothDamp(3, 7, w, 0.3f, 0.f), 3.f);
    EXPECT_EQ(w, 0.f);
}

TEST(Random, IntegerDrawsNeverReachTheUpperBoundFloatDrawsReachBothEnds) {
    engine::random::seed(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        // Two int arguments pick the draw that leaves out the upper bound. The float arguments
        // below pick the one that may return it.
        const int k = engine::random::range(0, 4);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        seen.insert(k);
        const float f = engine::random::range(0.8f, 1.2f);
        ASSERT_GE(f, 0.8f);
        ASSERT_LE(f, 1.2f);
    }
    // The loop proves no draw leaves 0 to 3; this proves that none of the four values is missed.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(engine::random::range(3, 3), 3) << "an empty range gives its start";
    EXPECT_EQ(engine::random::range(2.f, 2.f), 2.f);
}

TEST(Random, TheSameSeedRepeatsTheDraws) {
    engine::random::seed(42);
    const int a = engine::random::range(0, 1000000);
    engine::random::seed(42);
    EXPECT_EQ(engine::random::range(0, 1000000), a);
}

// Pinned values: a seed replays the same game in every build, whichever standard library the
// build has (a std:: distribution would draw these differently in the browser's libc++).
TEST(Random, ASeedDrawsTheSameIntegersInEveryBuild) {
    engine::random::seed(7);
    std::vector<int> small, wide;
    for (int i = 0; i < 12; ++i) small.push_back(engine::random::range(0, 10));
    // These draws go on from the twelve above in the same stream, so adding or dropping a draw
    // there changes the values pinned here.
    for (int i = 0; i < 4; ++i) wide.push_back(engine::random::range(-3, 1000000));
    EXPECT_EQ(small, (std::vector<int>{7, 9, 1, 8, 1, 0, 8, 9, 2, 7, 7, 5}));
    EXPECT_EQ(wide, (std::vector<int>{397443, 308526, 832167, 304003}));
}

TEST(NumberText, IntegersPlainFloatsShortest) {
    EXPECT_EQ(engine::numberText(999), "999");
    EXPECT_EQ(engine::numberText(-12), "-12");
    EXPECT_EQ(engine::numberText(2.f), "2");
    EXPECT_EQ(engine::numberText(0.5f), "0.5");
    EXPECT_EQ(engine::numberText(0.1f), "0.1");
    // Unclamped, t = 2 would give 20.
    EXPECT_EQ(engine::lerp(0, 10, 2), 10) << "t is clamped";
}
