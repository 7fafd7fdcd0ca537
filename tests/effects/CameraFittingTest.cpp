// Fitting the play field to the screen: the 9:16 viewport with its bars, the widening of the
// view until the outer bounce location shows, and the screen kept awake.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "effects/CameraProjectionSizeAdjuster.h"
#include "effects/SleepDisabler.h"
#include "effects/cameraResolution.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using engine::Camera;
using engine::GameObject;
using engine::Scene;

namespace {

// Sets the screen size for one test and captures the log.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    static void setScreen(int w, int h) {
        engine::screen().width = w;
        engine::screen().height = h;
    }

    std::vector<std::string> log;
};

struct ScreenShape {
    int width, height;
    engine::Rect viewport;
};
void PrintTo(const ScreenShape& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class ViewportBars : public ScreenTest, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(ViewportBars, FitsACentredPortraitRectangle) {
    const ScreenShape& c = GetParam();
    setScreen(c.width, c.height);
    Scene s("T");
    Camera* camera = nullptr;
    s.begin([&](Scene& sc) {
        GameObject& o = sc.createObject("Main Camera");
        camera = &o.addComponent<Camera>();
        o.addComponent<cameraResolution>();
    });
    EXPECT_NEAR(camera->viewport.x, c.viewport.x, 1e-4);
    EXPECT_NEAR(camera->viewport.y, c.viewport.y, 1e-4);
    EXPECT_NEAR(camera->viewport.w, c.viewport.w, 1e-4);
    EXPECT_NEAR(camera->viewport.h, c.viewport.h, 1e-4);
    // Whatever the screen, the drawn area is 9:16.
    EXPECT_NEAR(camera->aspect(), 0.5625, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewportBars,
                         ::testing::Values(ScreenShape{1080, 1920, {0, 0, 1, 1}},
                                           // taller: bars at top and bottom
                                           ScreenShape{1080, 2340, {0, 0.08974f, 1, 0.82051f}},
                                           // wider: bars at the sides
                                           ScreenShape{1536, 2048, {0.125f, 0, 0.75f, 1}},
                                           ScreenShape{1920, 1080, {0.34180f, 0, 0.31641f, 1}}));

struct Widening {
    const char* what;
    int width, height;
    bool fitted;      // with the 9:16 viewport
    float locationX;  // world x of the outer bounce location
    float padding;
    float step;          // orthographic size per step
    float expectedSize;  // from 16
    int maxSteps = 0;    // 0 keeps the default bound
};
void PrintTo(const Widening& c, std::ostream* os) { *os << c.what; }

class ViewWidening : public ScreenTest, public ::testing::WithParamInterface<Widening> {};

TEST_P(ViewWidening, GrowsUntilTheLocationIsWithinThePadding) {
    const Widening& c = GetParam();
    setScreen(c.width, c.height);
    Scene s("T");
    Camera* camera = nullptr;
    s.begin([&](Scene& sc) {
        GameObject& o = sc.createObject("Main Camera");
        camera = &o.addComponent<Camera>();
        camera->orthographicSize = 16;
        if (c.fitted) o.addComponent<cameraResolution>();
        GameObject& location = sc.createObject("Bounce Location 0");
        location.localPosition = {c.locationX, -12, 0};
        auto& adjuster =
            sc.createObject("Camera Adjuster").addComponent<CameraProjectionSizeAdjuster>();
        adjuster.bounceLocation = &location;
        adjuster.paddingBeforeCameraAdjust = c.padding;
        adjuster.cameraIncrementedAdjustmentSize = c.step;
        if (c.maxSteps) adjuster.maxAdjustmentSteps = c.maxSteps;
    });
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.expectedSize) << c.what;
    // The size before the fitting, once.
    EXPECT_EQ(log, std::vector<std::string>{"16"}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ViewWidening,
    ::testing::Values(
        // The field is 18 units wide at 9:16: its outer location at -8.5 is in view.
        Widening{"9:16, in view", 1080, 1920, false, -8.5f, 0.5f, 0.5f, 16},
        Widening{"taller with bars, in view", 1080, 2340, true, -8.99f, 0.f, 0.5f, 16},
        // Within the padding beyond the edge still counts as in view.
        Widening{"9:16, inside the padding", 1080, 1920, false, -9.4f, 0.5f, 0.5f, 16},
        // Taller without bars: half width 16 * 0.4615 = 7.38 < 8 + 0.3; two steps reach 7.85.
        Widening{"taller without bars", 1080, 2340, false, -8.f, 0.3f, 0.5f, 17},
        Widening{"taller, smaller steps", 1080, 2340, false, -8.f, 0.3f, 0.25f, 16.75f},
        // A location the view can never reach stops at the step bound.
        Widening{"unreachable", 1080, 1920, false, -1e9f, 0.f, 0.5f, 16 + 0.5f * 200, 200},
        Widening{"unreachable, three steps", 1080, 1920, false, -1e9f, 0.f, 0.5f, 17.5f, 3},
        Widening{"within the bound", 1080, 2340, false, -8.f, 0.3f, 0.5f, 17, 2},
        // Steps that cannot widen the view are not taken.
        Widening{"zero step", 1080, 2340, false, -8.f, 0.f, 0.f, 16},
        Widening{"negative step", 1080, 2340, false, -8.f, 0.f, -0.5f, 16}));

TEST_F(ScreenTest, WideningWithoutALocationLeavesTheViewAlone) {
    setScreen(1080, 2340);
    Scene s("T");
    Camera* camera = nullptr;
    s.begin([&](Scene& sc) {
        GameObject& o = sc.createObject("Main Camera");
        camera = &o.addComponent<Camera>();
        camera->orthographicSize = 16;
        sc.createObject("Camera Adjuster").addComponent<CameraProjectionSizeAdjuster>();
    });
    EXPECT_FLOAT_EQ(camera->orthographicSize, 16);
}

TEST_F(ScreenTest, TheScreenStaysAwakeOnceTheSceneStarts) {
    engine::screen().keepAwake = false;
    Scene s("T");
    s.begin([&](Scene& sc) { sc.createObject("Sleep").addComponent<SleepDisabler>(); });
    EXPECT_TRUE(engine::screen().keepAwake);
}

}  // namespace
