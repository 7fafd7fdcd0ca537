// The bounce row, the ball's targeting rules, and the score keeper.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "tests/play/PlayFixture.h"

// The row spans 7.528126 plus the padding on each side of zero and is cut into n + 1 equal steps,
// with no location on the ends. For n = 5 without padding the step is 15.056252 / 6 = 2.509375, so
// the first location is at -7.528126 + 2.509375 = -5.018751. With padding 1.2 the step grows to
// 17.456252 / 6 = 2.909375. With n = 0 there are no locations, but the row still finishes its
// set-up.
TEST(BounceRow, PlacesLocationsSymmetricallyLeftToRight) {
    struct Case {
        int n;
        float padding;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {5, 0, {-5.018751f, -2.509375f, 0, 2.509375f, 5.018751f}},
        {3, 0, {-3.764063f, 0, 3.764063f}},
        {5, 1.2f, {-5.818751f, -2.909375f, 0, 2.909375f, 5.818751f}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        engine::Scene s("T");
        locationSpawner* row = nullptr;
        s.begin([&](engine::Scene& sc) {
            auto& o = sc.createObject("Row");
            // The x of 3 must have no effect, since the row is centred on zero whatever the start.
            // The y and z are kept.
            o.localPosition = {3, -10, 2};
            row = &o.addComponent<locationSpawner>();
            row->locationNumber = c.n;
            row->paddingAmount = c.padding;
        });
        // Checked straight after begin, with no frame run: the row has to be ready before other
        // parts ask it for locations.
        ASSERT_TRUE(row->hasFinishedInitializing);
        ASSERT_EQ(row->locations.size(), c.xs.size());
        ASSERT_EQ(row->locationsTransform.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            // World positions are compared. The locations are children of the spawner, which
            // itself ends up at the left end, so their local positions would differ.
            EXPECT_NEAR(row->locations[i]->position().x, c.xs[i], 1e-4) << c.n << " #" << i;
            EXPECT_FLOAT_EQ(row->locations[i]->position().y, -10);
            EXPECT_EQ(row->locations[i]->parent(), &row->gameObject());
        }
        const engine::Vec3 p = row->gameObject().position();
        EXPECT_FLOAT_EQ(p.x, -7.528126f - c.padding) << "the spawner moves to the left end";
        EXPECT_FLOAT_EQ(p.y, -10);
        EXPECT_FLOAT_EQ(p.z, 2);
    }
}

struct Targeting : PlayField {};

TEST_F(Targeting, ANewBallLandsSilentlyFirstThenScoresWithSound) {
    build();
    // Off the row, so whichever location is picked, the target has to change.
    ball->newBouncePosition = 7.5f;  // the spawn point, off the row
    ball->randomiseBall = true;
    ball->Bounce();
    EXPECT_EQ(bounce->playCount(), 0);
    EXPECT_EQ(score->score, 0);
    EXPECT_FALSE(ball->firstBounce);
    EXPECT_TRUE(ball->bouncing);
    EXPECT_NE(ball->newBouncePosition, 7.5f) << "picked a location of the row";
    ball->bouncing = false;
    ball->Bounce();
    EXPECT_EQ(bounce->playCount(), 1);
    EXPECT_EQ(score->score, 1);
    EXPECT_FLOAT_EQ(ball->pitch, 1) << "no pitch shift unless the skin asks";
}

// The draw lands in ballState: 0 and 1 aim at the location closest to the duck, 2 at the second
// closest, and 3 at a random one other than where the ball is.
TEST_F(Targeting, WeightedDrawPicksClosestSecondOrRandomByItsRange) {
    build();
    ball->randomiseBall = true;
    ball->firstBounce = false;
    duck->localPosition = {x(3), -9, 0};
    // A fixed seed makes the counts below repeatable.
    engine::random::seed(3);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        // Put back before each bounce, so a random pick has a known location to leave.
        ball->newBouncePosition = x(0);
        ball->Bounce();
        const int r = ball->ballState;
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 3);
        ++seen[r];
        if (r <= 1) EXPECT_FLOAT_EQ(ball->newBouncePosition, x(3));
        else if (r == 2)
            EXPECT_TRUE(ball->newBouncePosition == x(2) || ball->newBouncePosition == x(4));
        else EXPECT_NE(ball->newBouncePosition, x(0)) << "a random pick leaves its location";
    }
    // An even draw would give about 100 each in 400 bounces; the bound of 50 leaves room for
    // chance.
    for (int r = 0; r < 4; ++r) EXPECT_GT(seen[r], 50) << "draw " << r;

    // With all three chances at zero the draw can only give 0, which means the closest location.
    ball->chancesToAccuratelyTargetPlayer = 0;
    ball->chancesToLooselyTargetPlayer = 0;
    ball->chancesToRandomlyBounce = 0;
    for (int i = 0; i < 20; ++i) {
        ball->Bounce();
        EXPECT_EQ(ball->ballState, 0);
        EXPECT_FLOAT_EQ(ball->newBouncePosition, x(3));
    }
}

TEST_F(Targeting, TiesGoToTheLowerIndex) {
    build();
    // Exactly midway between locations 1 and 2. The lower index wins as closest and the other one
    // becomes second closest.
    duck->localPosition = {(x(1) + x(2)) / 2, -10, 0};
    EXPECT_EQ(ball->GetClosestBounceLocation(row->locationsTransform), row->locations[1]);
    // Each lookup also leaves its index in locationNumber, so it is read before the next lookup
    // overwrites it.
    EXPECT_EQ(ball->locationNumber, 1);
    EXPECT_EQ(ball->GetSecondClosestBounceLocation(row->locationsTransform), row->locations[2]);
    EXPECT_EQ(ball->locationNumber, 2);
}

TEST_F(Targeting, TrackingWithAChanceToMissLandsBesideTheDuck) {
    build();
    ball->ballCanTrackPlayer = true;
    ball->ballHasAChanceToMiss = true;
    ball->firstBounce = false;
    duck->localPosition = {x(2), -9, 0};
    for (int i = 0; i < 10; ++i) {
        // The miss is certain here, not a matter of luck. From the second bounce on the ball is
        // already at location 1 and picks it again, so unlike the random pick this one may stay
        // where it is.
        ball->Bounce();
        EXPECT_TRUE(ball->newBouncePosition == x(1)) << "lower index of the two neighbours";
    }
}

TEST_F(Targeting, EdgeModeShuttlesBetweenTheEnds) {
    build();
    ball->edgeBouncesOnly = true;
    // Starts beyond the left end, on neither edge location; the first bounce then goes to location
    // 0.
    ball->newBouncePosition = -7.5f;
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        ball->Bounce();
        seen.push_back(ball->newBouncePosition);
    }
    EXPECT_EQ(seen, (std::vector<float>{x(0), x(4), x(0), x(4)}));
    // The fourth bounce went from location 0 to location 4, and the previous position keeps the
    // one it left.
    EXPECT_FLOAT_EQ(ball->previousBouncePosition, x(0));
}

TEST_F(Targeting, ScoreStopsAt999ButTheBounceStillSounds) {
    build();
    ball->firstBounce = false;
    ball->pitchShift = true;
    score->score = 998;
    ball->Bounce();
    EXPECT_EQ(score->score, 999);
    // At the cap the score stays put, but the sound still plays and its shifted pitch stays within
    // the skin's limits.
    ball->Bounce();
    EXPECT_EQ(score->score, 999);
    EXPECT_EQ(bounce->playCount(), 2);
    EXPECT_GE(ball->pitch, ball->minimumBouncePitch);
    EXPECT_LE(ball->pitch, ball->maximumBouncePitch);

    ball->canScore = false;
    // Pitch shifting is still on, so an unchanged pitch shows that canScore alone holds it back.
    const float pitch = bounce->pitch();
    ball->Bounce();
    EXPECT_EQ(bounce->playCount(), 3);
    EXPECT_EQ(bounce->pitch(), pitch) << "a non-scoring ball keeps its pitch";
}

TEST_F(Targeting, FlightValuesFollowTheDifficultyPercent) {
    build();
    ball->startFallSpeed = 30, ball->endFallSpeed = 60;
    ball->startBounceHeight = 15, ball->endBounceHeight = 11;
    frame();
    EXPECT_FLOAT_EQ(ball->fallSpeed, 30);
    // Half difficulty puts each value midway between its start and end: 30 + (60 - 30) * 0.5 = 45
    // and 15 + (11 - 15) * 0.5 = 13. The ball works them out again as frames run, hence a frame
    // after each change.
    score->score = 30;  // half of the default 60
    frame();
    EXPECT_FLOAT_EQ(ball->fallSpeed, 45);
    EXPECT_FLOAT_EQ(ball->bounceHeight, 13);
    // Switching the increase off returns to the start value, although the score is still 30.
    ball->difficultyIncrease = false;
    frame();
    EXPECT_FLOAT_EQ(ball->fallSpeed, 30);
}

struct Whistles : PlayField {};

TEST_F(Whistles, WarnThreeTimesThenCallTheSecondBallOnce) {
    build();
    struct Step {
        int score;
        int pre, spawn, ballNumber;
    };
    // The warnings come at 7, 8 and 9, and the ball is called at exactly 10. The counts are
    // running totals, so 11 and 12 repeating them proves nothing more is played.
    const Step steps[] = {{6, 0, 0, 0},  {7, 1, 0, 0},  {8, 2, 0, 0}, {9, 3, 0, 0},
                          {10, 3, 1, 2}, {11, 3, 1, 2}, {12, 3, 1, 2}};
    for (const Step& st : steps) {
        score->score = st.score;
        score->UpdateScore();
        EXPECT_EQ(pre->playCount(), st.pre) << st.score;
        EXPECT_EQ(whistle->playCount(), st.spawn) << st.score;
        EXPECT_EQ(spawner->ballNumber, st.ballNumber) << st.score;
    }
    EXPECT_TRUE(score->secondBallHasSpawned);
}

TEST_F(Whistles, AScoreThatJumpsOverTheThresholdCallsNoSecondBall) {
    build();
    // Of these only 7 and 9 are warning scores. Jumping from 9 to 11 skips 10, and the call
    // depends on meeting that score exactly, not on having passed it.
    for (int s : {7, 9, 11, 13}) {
        score->score = s;
        score->UpdateScore();
    }
    EXPECT_EQ(pre->playCount(), 2);
    EXPECT_EQ(whistle->playCount(), 0);
    EXPECT_FALSE(score->secondBallHasSpawned);
}

TEST(Difficulty, PercentsClampToZeroAndOne) {
    engine::Scene s("T");
    scoreHandler* sh = nullptr;
    difficulty* d = nullptr;
    s.begin([&](engine::Scene& sc) {
        auto& h = sc.createObject("h");
        sh = &h.addComponent<scoreHandler>();
        d = &h.addComponent<difficulty>();
    });
    struct Case {
        int score;
        float ball, special10;
    };
    // The plain percent is score / 60 and the special one (score - 10) / 60, both held within 0
    // and 1. A score of 5 would give -5 / 60 and becomes 0; a score of 40 gives 30 / 60 = 0.5.
    for (Case c : {Case{0, 0, 0}, Case{5, 5 / 60.f, 0}, Case{30, 0.5f, 20 / 60.f},
                   Case{40, 40 / 60.f, 0.5f}, Case{60, 1, 50 / 60.f}, Case{500, 1, 1}}) {
        sh->score = c.score;
        EXPECT_FLOAT_EQ(d->GetDifficultyPercent(), c.ball) << c.score;
        EXPECT_FLOAT_EQ(d->GetDifficultyPercentSpecial(10), c.special10) << c.score;
    }
}

TEST_F(Targeting, ARandomPickWithNoOtherLocationKeepsItsTargetInsteadOfHanging) {
    build(1);
    ball->firstBounce = false;
    ball->newBouncePosition = x(0);
    ball->Bounce();  // random pick: the only location is the one it leaves
    EXPECT_FLOAT_EQ(ball->newBouncePosition, x(0));
    // With one location there is no second closest, so the lookup falls back to the only one
    // instead of returning nothing.
    EXPECT_EQ(ball->GetSecondClosestBounceLocation(row->locationsTransform), row->locations[0]);
}

// A field built without a bounce row: the spawner still puts a ball in, and the ball's random
// pick, having nowhere to go, keeps its target.
TEST(NoBounceRow, TheSpawnerAndItsBallCarryOnWithoutOne) {
    engine::Scene s("T");
    ballSpawner* spawner = nullptr;
    s.begin([&](engine::Scene& sc) {
        auto& sp = sc.createObject("Ball Spawner");
        sp.label = "Ball Spawner";
        spawner = &sp.addComponent<ballSpawner>();
        // Called by the spawner when it needs a ball, so the ball does not exist until the update
        // below.
        spawner->ballOneType = [](engine::Scene& in) -> engine::GameObject& {
            auto& b = in.createObject("Ball One");
            b.label = "Ball";
            b.addComponent<ballMovement>();
            return b;
        };
    });
    spawner->ballNumber = 1;
    s.update(1.f / 60.f);
    s.endFrame();
    ASSERT_NE(spawner->ballMovementScript, nullptr);
    ballMovement& ball = *spawner->ballMovementScript;
    const float start = spawner->spawnLoc->position().x;
    EXPECT_FLOAT_EQ(ball.newBouncePosition, start);
    // Two bounces are needed, because the first landing follows its own rule and the second is an
    // ordinary random pick.
    ball.Bounce();  // the first landing
    ball.bouncing = false;
    ball.Bounce();  // a random pick with no row
    EXPECT_FLOAT_EQ(ball.newBouncePosition, start);
}
