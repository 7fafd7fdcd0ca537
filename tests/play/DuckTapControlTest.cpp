// The duck steps one location per press, drops presses during a glide and stops at the end.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "play/DuckTapControl.h"
#include "play/gameOver.h"
#include "play/locationSpawner.h"

namespace {
// Builds a small scene by hand, with a row of five locations, a game ender and a duck wired to
// both, then drives the duck by direct calls or key presses. A test calls build once, which sets
// the glide time and start x and fills the pointers into the scene; they are null before that.
// Glides advance through frames, so a check made straight after a move sees its first moment, and
// one made after enough frames sees its end.
struct Duck : ::testing::Test {
    engine::Scene s{"T"};
    locationSpawner* row = nullptr;
    DuckTapControl* duck = nullptr;
    gameOver* ender = nullptr;
    engine::AudioSource* step = nullptr;
    void build(float glide, float startX = 0) {
        s.setOrder<locationSpawner>(-1);
        s.begin([&](engine::Scene& sc) {
            auto& r = sc.createObject("Row");
            r.localPosition = {0, -10, 0};
            row = &r.addComponent<locationSpawner>();
            row->locationNumber = 5;
            auto& h = sc.createObject("Game Handler");
            ender = &h.addComponent<gameOver>();
            auto& d = sc.createObject("Duck");
            d.localPosition = {startX, -9, 0};
            duck = &d.addComponent<DuckTapControl>();
            duck->locSpawn = row;
            duck->gameOverScript = ender;
            duck->timeTakenToMove = glide;
            step = &sc.createObject("step", &d).addComponent<engine::AudioSource>();
            duck->moveSfx = step;
        });
        frames(2);  // the setup sequence finds the row
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // A frame is 1/60 s, so frames(10) covers about 0.167 s and outlasts a 0.1 s glide.
            // Input moves on last, so a key pressed before the call is still fresh during the
            // first update.
            s.update(1.f / 60.f);
            s.endFrame();
            engine::input().nextFrame();
        }
    }
    float x() const { return duck->gameObject().position().x; }
    float loc(int i) const { return row->locations[i]->position().x; }
};
}  // namespace

TEST_F(Duck, StepsOneLocationAndDropsPressesDuringTheGlide) {
    build(0.1f);
    ASSERT_EQ(duck->currentPositionID, 2);
    duck->MoveRight();
    duck->MoveRight();  // dropped: a glide is running
    EXPECT_TRUE(duck->isMoving);
    EXPECT_FLOAT_EQ(x(), loc(2)) << "the first frame of a glide still shows the start";
    frames(10);
    EXPECT_FALSE(duck->isMoving);
    EXPECT_EQ(duck->currentPositionID, 3);
    EXPECT_FLOAT_EQ(x(), loc(3));
    EXPECT_EQ(step->playCount(), 1);
}

TEST_F(Duck, StopsAtTheEndsSilently) {
    build(0);
    // From location 2 just two of the four presses can move the duck, 2 to 1 to 0, hence two
    // sounds. The six presses to the right below add four more, 0 to 4, which makes six.
    for (int i = 0; i < 4; ++i) {
        duck->MoveLeft();
        frames(1);
    }
    EXPECT_EQ(duck->currentPositionID, 0);
    EXPECT_EQ(step->playCount(), 2);
    EXPECT_FLOAT_EQ(x(), loc(0)) << "a zero glide lands at once";
    for (int i = 0; i < 6; ++i) {
        duck->MoveRight();
        frames(1);
    }
    EXPECT_EQ(duck->currentPositionID, 4);
    EXPECT_EQ(step->playCount(), 6);
}

TEST_F(Duck, BothArrowKeysInOneFrameStepRight) {
    build(0.1f);
    engine::input().pressKey(engine::Key::Right);
    engine::input().pressKey(engine::Key::Left);
    // Both keys stay down for twelve frames, 0.2 s against a 0.1 s glide, and the duck still ends
    // one step on, so a held key does not repeat.
    frames(12);
    engine::input().releaseKey(engine::Key::Right);
    engine::input().releaseKey(engine::Key::Left);
    EXPECT_EQ(duck->currentPositionID, 3);
}

TEST_F(Duck, AGameEndMidGlideLeavesTheDuckThereAndTheResetGlidesHomeSilently) {
    build(0.2f);
    duck->MoveLeft();
    // Five frames are about 0.083 s of a 0.2 s glide, which leaves the duck between locations 2
    // and 1.
    frames(5);
    const float mid = x();
    EXPECT_LT(mid, loc(2));
    EXPECT_GT(mid, loc(1));
    ender->gameHasEnded = true;
    duck->GameOver();
    frames(20);
    EXPECT_FLOAT_EQ(x(), mid);
    // The flag stays set on the stopped duck, so the glide home below has to start although
    // isMoving is still true.
    EXPECT_TRUE(duck->isMoving);
    duck->MoveRight();
    EXPECT_EQ(step->playCount(), 1) << "no moves once the game has ended";
    ender->gameHasEnded = false;
    duck->MoveToCenter();
    EXPECT_FLOAT_EQ(x(), loc(2)) << "jumps back to the location it was leaving";
    frames(20);
    EXPECT_FLOAT_EQ(x(), loc(2));
    EXPECT_FALSE(duck->isMoving);
    EXPECT_EQ(step->playCount(), 1);
}

TEST_F(Duck, ADuckBetweenTwoLocationsStartsOnTheLowerOne) {
    // A duck at x 0 starts on location 2; this x lies between 1 and 2, and the lower ID wins.
    build(0.1f, -1.2546875f);
    EXPECT_EQ(duck->startPositionID, 1);
}
