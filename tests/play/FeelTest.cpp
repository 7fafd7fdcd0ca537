// How the play field moves, in the real scene: the duck's hop lives on its picture, the ball
// squashes level at the contact, the pause panel eases in on the real clock, and the hit's shake
// and flash leave the game end's timings alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/EaseShow.h"
#include "engine/anim/Animator.h"
#include "play/DuckHop.h"
#include "play/DuckTapControl.h"
#include "play/HitFeedback.h"
#include "play/ballSpin.h"
#include "tests/play/InPlay.h"

namespace {
// Samples positions, scales and colours after each frame of the running scene and judges the
// extremes and the order of the samples, since an eased value has no single frame that proves it
// moved. The fixture adds shortcuts to the duck's picture and its control to what InPlay offers.
// Each test first brings the game into play, then triggers one motion, follows it, and checks that
// things are back at rest or, for the ball, on their way there.
struct Feel : InPlay {
    engine::GameObject& picture() { return *duck().findChild("Duck Picture"); }
    DuckTapControl& control() { return *duck().getComponent<DuckTapControl>(); }
};
}  // namespace

TEST_F(Feel, TheDuckGlidesExactlyWhileOnlyItsPictureHopsAndSquashes) {
    playQuietly();
    // picture() dereferences this child without a check, so its presence is asserted before the
    // first use.
    ASSERT_NE(duck().findChild("Duck Picture"), nullptr);
    const float from = location(2).position().x, to = location(3).position().x;
    const engine::Vec3 rest = picture().localPosition;
    const float y = duck().position().y;
    engine::input().pressKey(engine::Key::Right);
    float highest = 0, flattest = 1, lastX = from;
    int glideFrames = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // The press lasts a single frame, which gives one step from location 2 to 3.
        engine::input().releaseKey(engine::Key::Right);
        const float x = duck().position().x;
        // Together the two bounds demand a glide that never turns back and never overshoots the
        // target.
        EXPECT_GE(x, lastX) << "frame " << i;
        EXPECT_LE(x, to) << "frame " << i;
        EXPECT_FLOAT_EQ(duck().position().y, y) << "the duck object never leaves its height";
        EXPECT_FLOAT_EQ(duck().localScale.x, 1);
        EXPECT_FLOAT_EQ(duck().localScale.y, 1);
        if (control().isMoving) {
            ++glideFrames;
            // Between the two pads, the object is exactly where the glide puts it.
            const float u = (x - from) / (to - from);
            EXPECT_NEAR(x, from + (to - from) * u, 1e-5f);
        }
        // Both extremes start from the resting values, 0 and 1, so a picture that never animates
        // fails the thresholds after the loop.
        highest = std::max(highest, picture().localPosition.y - rest.y);
        flattest = std::min(flattest, picture().localScale.y);
        lastX = x;
    }
    EXPECT_FLOAT_EQ(duck().position().x, to);
    EXPECT_GE(glideFrames, 5) << "the hop takes the glide's own time";
    EXPECT_GT(highest, 0.4f) << "the picture hopped";
    EXPECT_LT(flattest, 0.85f) << "and squashed (crouch or landing)";
    EXPECT_FLOAT_EQ(picture().localScale.y, 1) << "settled";
    EXPECT_NEAR(picture().localPosition.y, rest.y, 1e-5f);
    // Pad names count from one and locations from zero, so location 3 carries Lily Pad 4.
    auto* pad = scene().find("Lily Pad 4")->getComponent<engine::Animator>();
    EXPECT_EQ(pad->current(), "Step") << "the landing pad dipped";
}

TEST_F(Feel, TheBallFlattensLevelAtTheContactFrameWhateverItsSpin) {
    playThroughTheIntro();
    // Nobody steers the duck here, so the game is kept from ending while four contacts are
    // awaited.
    ender().gameCanEnd = false;
    for (float angle : {0.f, 37.f, 90.f, 135.f}) {
        engine::GameObject* ball = nullptr;
        // Takes a ball that is not bouncing yet, so that the flag turning true below marks a fresh
        // contact and not one already under way.
        ASSERT_TRUE(framesUntil([&] {
            ball = scene().findWithLabel("Ball");
            return ball && !ball->getComponent<ballMovement>()->bouncing;
        }));
        auto* move = ball->getComponent<ballMovement>();
        // The outer object takes the squash and the inner one the spin. With both on one object, a
        // ball turned by 37 degrees would flatten along a slanted line instead of along the pad.
        engine::GameObject& root = *ball->findChild("Ball Skin");
        engine::GameObject& look = *root.findChild("Ball Picture");
        // Falls to the pad with its picture turned to `angle` at the contact.
        ASSERT_TRUE(framesUntil([&] {
            // The angle is set again at every check, so the ball's own spin cannot carry the
            // picture far from it before the contact.
            look.setRotation(angle);
            return move->bouncing;
        })) << angle;
        EXPECT_GT(root.localScale.x, 1.2f) << angle << ": flattest at the contact frame";
        EXPECT_LT(root.localScale.y, 0.8f) << angle;
        EXPECT_FLOAT_EQ(root.rotation(), 0) << angle << ": the squash is along the pad";
        EXPECT_FLOAT_EQ(look.localScale.x, 1) << angle << ": the spinning picture stays round";
        EXPECT_FLOAT_EQ(look.localScale.y, 1) << angle;
        const float contact = root.localScale.y;
        frames(3);
        EXPECT_GT(root.localScale.y, contact) << angle << ": it springs back as it rises";
    }
}

TEST_F(Feel, ThePausePanelEasesInAndOutWhileTimeStandsStill) {
    playQuietly();
    auto* pause = scene().findComponent<PauseGame>();
    auto* ease = scene().findComponent<EaseShow>();
    ASSERT_NE(ease, nullptr);
    ASSERT_NE(ease->target, nullptr);
    engine::GameObject& veil = *ease->target;
    auto* veilImage = veil.getComponent<engine::Image>();
    pause->Pause();
    ASSERT_EQ(engine::time().timeScale, 0);
    // The first sample is taken before any frame has run after the pause, so index 0 is the moment
    // of the press and index 3 is three frames later.
    std::vector<float> alphas{veilImage->color.a};
    for (int i = 0; i < 20; ++i) {
        frames(1);
        alphas.push_back(veilImage->color.a);
    }
    EXPECT_LT(alphas[0], 0.1f) << "the first frame barely shows it";
    // The scaled clock stands at zero during this loop, so an ease that ran on it would leave the
    // samples flat and fail the comparison with the last one.
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
    EXPECT_LT(alphas[3], alphas.back()) << "still easing a few frames in";
    EXPECT_FLOAT_EQ(alphas.back(), 1.f) << "fully in (the veil's see-through is in its art)";
    EXPECT_TRUE(ease->shownFully());
    EXPECT_EQ(engine::time().timeScale, 0);
    pause->UnPause();
    frames(2);
    EXPECT_TRUE(veil.shownSelf()) << "fading out, not gone at once";
    EXPECT_LT(veilImage->color.a, 1.f);
    frames(20);
    EXPECT_FALSE(veil.shownSelf());
}

TEST_F(Feel, TheHitShakesAndFlashesWithoutMovingTheGameEndsTimings) {
    // Run 0 plays the end with the hit feedback on, run 1 with it off; each slot keeps the frame
    // at which the panel was called for.
    int panelFrame[2] = {};
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            // The second run needs a fresh scene inside the same test, so the fixture is taken
            // down and set up by hand. Pointers from the first run are stale after this, which is
            // why the loop looks them all up again.
            TearDown();
            SetUp();
        }
        playThroughTheIntro();
        auto* hit = duck().getComponent<HitFeedback>();
        hit->enabled = run == 0;
        engine::GameObject& cam = *scene().find("Main Camera");
        const engine::Vec3 home = cam.position();
        ASSERT_NE(hit->flash, nullptr);
        engine::Image* flash = hit->flash;
        int frame = 0;
        auto panel = ender().gameOverUI.GameOver;
        // Wraps the handler already in place: it notes the frame, then passes the call on so the
        // panel still comes up. It holds frame and run by reference, so it must not be called once
        // this pass of the loop is over.
        ender().gameOverUI.GameOver = [&, panel] {
            panelFrame[run] = frame;
            if (panel) panel();
        };
        ender().GameOver();
        float maxShake = 0, maxFlash = 0;
        for (; frame < 120; ++frame) {
            frames(1);
            const engine::Vec3 p = cam.position();
            maxShake = std::max(maxShake, std::hypot(p.x - home.x, p.y - home.y));
            maxFlash = std::max(maxFlash, flash->color.a);
        }
        if (run == 0) {
            EXPECT_GT(maxShake, 0.3f) << "a hard shake";
            EXPECT_GT(maxFlash, 0.5f) << "a white flash";
        }
        EXPECT_EQ(cam.position(), home) << "the camera is back";
        EXPECT_FLOAT_EQ(flash->color.a, 0);
    }
    // Both slots start at zero, so if the panel came in neither run, the equality below would hold
    // with 0 and 0. This check rules that out.
    ASSERT_GT(panelFrame[0], 0);
    EXPECT_EQ(panelFrame[0], panelFrame[1]) << "the panel comes when it would without the hit";
}
