// Touch phases as the game reads them, including a click faster than a frame.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;

TEST(Input, AClickWithinOneFrameIsSeenDownThenUp) {
    Input in;
    in.pressTouch(0, {10, 20});
    // Both events land before any nextFrame, so the release must wait: the touch still reads Began
    // now and Ended one frame later.
    in.releaseTouch(0, {10, 20});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    in.nextFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    // The ended touch stays listed for one frame, then this step drops it.
    in.nextFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, HeldTouchesMoveAndKeysGoDownOnce) {
    Input in;
    in.pressTouch(0, {0, 0});
    in.nextFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.moveTouch(0, {5, 5});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    in.pressKey(engine::Key::Left);
    in.pressKey(engine::Key::Left);  // auto-repeat while held is not a new press
    EXPECT_TRUE(in.keyDown(engine::Key::Left));
    // The press lasts one frame as keyDown, while keyHeld stays true because no release came.
    in.nextFrame();
    EXPECT_FALSE(in.keyDown(engine::Key::Left));
    EXPECT_TRUE(in.keyHeld(engine::Key::Left));
    // Finger 0 is still down, so the count stays 1 when finger 7 presses.
    in.multiTouchEnabled = false;
    in.pressTouch(7, {1, 1});
    EXPECT_EQ(in.touchCount(), 1) << "a second finger is ignored without multi-touch";
}
