// The scenery movers: the drifting cloud, the endless strip, the diagonal background and the
// three spinners, all in game time.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <type_traits>

#include "effects/BackgroundScrolling.h"
#include "effects/CrazySpin.h"
#include "effects/Panner.h"
#include "effects/Spin.h"
#include "effects/TilingPanner.h"
#include "effects/YSpin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

namespace {

// A scene whose main camera sees the screen's right edge at world x 3 (600 x 1000 pixels,
// orthographic size 5).
class Scenery : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::screen().width = 600;
        engine::screen().height = 1000;
    }
    template <class T>
    T& build(Vec3 at, engine::Vec2 scale = {1, 1}) {
        T* component = nullptr;
        scene.begin([&](Scene& s) {
            GameObject& cam = s.createObject("Main Camera");
            cam.localPosition = {0, 0, -10};
            cam.addComponent<engine::Camera>().orthographicSize = 5;
            object = &s.createObject("Mover");
            object->localPosition = at;
            object->localScale = scale;
            // Only the strip needs a picture: 4 units wide, so 8 at the scale of 2 its tests pass.
            // The renderer is added before the panner, whose copies are checked against its sprite
            // and layer.
            if constexpr (std::is_same_v<T, TilingPanner>) {
                auto& rend = object->addComponent<engine::SpriteRenderer>();
                rend.sprite = &strip;
                rend.size = {4, 1};
                rend.sortingLayer = 3;
            }
            component = &object->addComponent<T>();
        });
        return *component;
    }
    // Game time advances by n * dt * timeScale: ten frames of 0.1 s make one second, or nothing in
    // the pause.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            scene.update(dt);
            scene.endFrame();
        }
    }

    // Declared before the scene so that it outlives the renderers pointing to it.
    engine::Sprite strip;
    Scene scene{"T"};
    GameObject* object = nullptr;
};

struct PanCase {
    const char* name;
    float speed, startX, expectedX;
};
void PrintTo(const PanCase& c, std::ostream* os) {
    *os << c.name << ": speed " << c.speed << " from x " << c.startX;
}

class CloudPan : public Scenery, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CloudPan, WrapsHalfAScreenBeyondTheEdges) {
    const PanCase& c = GetParam();
    // Half the view is 3 wide, so the limit is 3 + 3 = 6. From 5.9 at speed 1 the frame reaches
    // 6.1 and the cloud lands on exactly -6, the overshoot dropped; from 5.7 it reaches 5.9 and
    // goes on.
    build<Panner>({c.startX, 4, 1}).panSpeed = c.speed;
    frames(1, 0.2f);
    EXPECT_FLOAT_EQ(object->position().x, c.expectedX);
    EXPECT_FLOAT_EQ(object->position().y, 4);
    EXPECT_FLOAT_EQ(object->position().z, 1);
}

// The last argument makes the case names part of the test names, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Edges, CloudPan,
                         ::testing::Values(PanCase{"PastTheRightWrapsLeft", 1, 5.9f, -6},
                                           PanCase{"PastTheLeftWrapsRight", -1, -5.9f, 6},
                                           PanCase{"InsideTheRightKeepsGoing", 1, 5.7f, 5.9f},
                                           PanCase{"InsideTheLeftKeepsGoing", -1, -5.7f, -5.9f},
                                           PanCase{"StillStaysPut", 0, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenery, TheCloudStandsStillAtTheGameEndAndInThePause) {
    Panner& cloud = build<Panner>({0, 4, 0});
    cloud.panSpeed = 2;
    frames(10, 0.1f);
    EXPECT_NEAR(object->position().x, 2, 1e-4);
    const float original = cloud.panSpeed;
    cloud.panSpeed = 0;  // what the game end does
    frames(10, 0.1f);
    EXPECT_NEAR(object->position().x, 2, 1e-4);
    cloud.panSpeed = original;  // and a new game
    // The speed is back at 2, so only the stopped game time holds the cloud. Afterwards 5 * 0.1 *
    // 2 = 1 takes it from 2 to 3, with no jump for the paused frames.
    engine::time().timeScale = 0;
    frames(10, 0.1f);
    EXPECT_NEAR(object->position().x, 2, 1e-4);
    engine::time().timeScale = 1;
    frames(5, 0.1f);
    EXPECT_NEAR(object->position().x, 3, 1e-4);
}

TEST_F(Scenery, TheStripHasACopyOnEitherSideAndWrapsAfterOneWidth) {
    build<TilingPanner>({0, 7, 0}, {2, 2}).panSpeed = 1;
    ASSERT_EQ(object->children().size(), 2u);
    GameObject* left = object->children()[0];
    GameObject* right = object->children()[1];
    EXPECT_FLOAT_EQ(left->position().x, -8);
    EXPECT_FLOAT_EQ(right->position().x, 8);
    EXPECT_FLOAT_EQ(right->position().y, 7);
    EXPECT_EQ(object->localScale, (engine::Vec2{2, 2}));
    for (GameObject* copy : {left, right}) {
        auto* rend = copy->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(rend, nullptr);
        EXPECT_EQ(rend->sprite, &strip);
        EXPECT_EQ(rend->sortingLayer, 3);
        EXPECT_FLOAT_EQ(std::abs(rend->drawSize().x), 8);  // edge to edge with the object
    }

    // Sixteen steps of 0.5 reach 8 exactly, and the limit itself does not wrap yet; the next step,
    // to 8.5, does. The left copy stood at 0 by then, so the object takes over its place.
    frames(16, 0.5f);
    EXPECT_FLOAT_EQ(object->position().x, 8);
    EXPECT_FLOAT_EQ(left->position().x, 0);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(object->position().x, 0);
    EXPECT_FLOAT_EQ(right->position().x, 8);
}

TEST_F(Scenery, TheStripRunningLeftWrapsAtTheMirroredLimit) {
    build<TilingPanner>({0, 0, 0}, {2, 2}).panSpeed = -1;
    // The same rule mirrored: -8 is still allowed, and -8.5 goes back to 0.
    frames(16, 0.5f);
    EXPECT_FLOAT_EQ(object->position().x, -8);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(object->position().x, 0);
}

TEST_F(Scenery, TheBackgroundDriftsDiagonallyAndJumpsBackAfterItsTravel) {
    // No speed is set, so the numbers below hold only for the component's defaults. Each frame
    // moves 10 * 0.5 = 5, which adds up in float without rounding.
    build<BackgroundScrolling>({0, 0, 0});
    frames(774, 0.5f);  // 387 s at the default 10 per second
    EXPECT_FLOAT_EQ(object->localPosition.x, 3870);
    EXPECT_FLOAT_EQ(object->localPosition.y, -3870);
    frames(1, 0.5f);  // 3875 is past 3872
    EXPECT_EQ(object->localPosition, (Vec3{0, 0, 0}));
}

TEST_F(Scenery, TheWindmillTurnsAtItsRateReplacingTheSceneAngle) {
    Spin& spin = build<Spin>({0, 0, 0});
    object->localRotation = 30;  // the scene's angle goes with the first frame
    spin.spinSpeed = 90;
    // One second at 90 degrees per second gives 90; keeping the scene's 30 would give 120.
    frames(10, 0.1f);
    EXPECT_NEAR(object->rotation(), 90, 1e-3);
    // The angle is accumulated frame by frame, so speed 0 holds it; speed times elapsed time would
    // fall back to 0.
    spin.spinSpeed = 0;
    frames(10, 0.1f);
    EXPECT_NEAR(object->rotation(), 90, 1e-3);
    spin.spinSpeed = -45;
    frames(10, 0.1f);
    EXPECT_NEAR(object->rotation(), 45, 1e-3);
    engine::time().timeScale = 0;
    frames(10, 0.1f);
    EXPECT_NEAR(object->rotation(), 45, 1e-3);
}

// Both vertical spinners turn alike from an untilted start: the sprite narrows with the cosine
// of the turn and comes back mirrored.
template <class T>
class VerticalSpin : public Scenery {};
using VerticalSpinners = ::testing::Types<YSpin, CrazySpin>;
TYPED_TEST_SUITE(VerticalSpin, VerticalSpinners);

TYPED_TEST(VerticalSpin, TurnsAboutTheVerticalAxis) {
    // The base class depends on the type parameter, so its members need this->, and build also
    // needs the template keyword.
    TypeParam& spin = this->template build<TypeParam>({0, 0, 0}, {2, 3});
    spin.spinSpeed = 120;
    this->frames(5, 0.1f);  // 60 degrees
    EXPECT_NEAR(spin.eulerAngles().y, 60, 1e-3);
    // The cosine of 60 degrees is 0.5, which narrows the width from 2 to 1 and leaves the height
    // at 3.
    EXPECT_NEAR(this->object->localScale.x, 1, 1e-4);
    EXPECT_NEAR(this->object->localScale.y, 3, 1e-4);
    EXPECT_NEAR(this->object->rotation(), 0, 1e-4);
    this->frames(10, 0.1f);  // 180 degrees: the back side
    // The cosine of 180 degrees is -1 and applies to the starting width of 2, not to the already
    // narrowed 1.
    EXPECT_NEAR(this->object->localScale.x, -2, 1e-3);
    spin.spinSpeed = 0;
    this->frames(5, 0.1f);
    EXPECT_NEAR(spin.eulerAngles().y, 180, 1e-3);
}

// A turn about the view axis given by other means feeds into YSpin's angles, not CrazySpin's.
TEST_F(Scenery, OnlyYSpinFeedsAViewAxisTiltBackIntoItsTurn) {
    YSpin& y = build<YSpin>({0, 0, 0});
    y.spinSpeed = 100;
    object->localRotation = 90;
    // One frame turns the 90 into sin 45 * 100 * 0.1, about 7.07 degrees, and the object takes
    // that angle over.
    frames(1, 0.1f);
    // q.z of a quarter turn about the view axis is sin 45 degrees.
    EXPECT_NEAR(y.eulerAngles().z, std::sin(3.14159265f / 4) * 10, 1e-3);
    EXPECT_NEAR(object->rotation(), y.eulerAngles().z, 1e-4);

    // A second scene, since the fixture's own already runs the YSpin. With the same speed, tilt
    // and frame time, CrazySpin drops the 90 and ends at 0.
    Scene other("T2");
    CrazySpin* crazy = nullptr;
    GameObject* o = nullptr;
    other.begin([&](Scene& s) {
        o = &s.createObject("Crazy");
        crazy = &o->addComponent<CrazySpin>();
    });
    crazy->spinSpeed = 100;
    o->localRotation = 90;
    other.update(0.1f);
    EXPECT_NEAR(crazy->eulerAngles().z, 0, 1e-6);
    EXPECT_NEAR(o->rotation(), 0, 1e-6);
}

}  // namespace
