// The animation state machine, run frame by frame in a scene: triggers start clips, tracks
// reach their keys with their easing, clip calls fire once at their time, a machine switched
// off holds still, and an unscaled one keeps moving through a pause.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

using engine::Animator;
using engine::Clip;
using engine::Ease;
using engine::GameObject;
using engine::Keyframe;
using engine::Prop;
using engine::Scene;

namespace {

// An animated object with a picture, and a child it can also drive.
class Animated : public ::testing::Test {
  protected:
    // Must run before a test touches object, child or animator, which are null until then. The
    // machine is added last and handed to author inside the begin callback, so its clips and
    // triggers are in place by the time begin returns.
    Animator& build(const std::function<void(Animator&, GameObject& child)>& author) {
        scene.begin([&](Scene& s) {
            object = &s.createObject("Animated");
            object->addComponent<engine::SpriteRenderer>();
            child = &s.createObject("Child", object);
            child->addComponent<engine::SpriteRenderer>();
            animator = &object->addComponent<Animator>();
            author(*animator, *child);
        });
        return *animator;
    }
    // Frames of a quarter second: exact in binary, so clip times land on their keys.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) {
            // Update moves the scene on by dt, and endFrame closes that frame before the next
            // begins, so n counts whole frames. The expectations in the tests read the state after
            // the last one.
            scene.update(dt);
            scene.endFrame();
        }
    }

    // The pointers below refer to things created in this scene, so they are of use only while it
    // lives.
    Scene scene{"T"};
    GameObject* object = nullptr;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
};

// ---- tracks: each property reaches its keys at their times, eased as authored

struct TrackCase {
    const char* name;
    Prop prop;
    // A key is its time, its value and an optional ease. The ease shapes the stretch that leads up
    // to its own key, so the ease of a first key would have nothing to shape.
    std::vector<Keyframe> keys;
    // Times must ascend and be multiples of a quarter second, because the test walks forward
    // through them in whole frames.
    std::vector<std::pair<float, float>> expected;  // (seconds into the clip, value)
    bool onChild = false;  // hiding its own object would stop the machine itself
};
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

// Turns any animated property into one float so that a single test body can check them all. The
// object needs a SpriteRenderer even when a position is asked for, since its colour is fetched
// before the switch.
float read(const GameObject& o, Prop p) {
    const engine::Color& c = o.getComponent<engine::SpriteRenderer>()->color;
    switch (p) {
        case Prop::PosX: return o.localPosition.x;
        case Prop::PosY: return o.localPosition.y;
        case Prop::ScaleX: return o.localScale.x;
        case Prop::ScaleY: return o.localScale.y;
        // Scale has to drive both axes alike. If they differ, the result is a number no case
        // expects, so the comparison fails instead of passing on one axis.
        case Prop::Scale: return o.localScale.x == o.localScale.y ? o.localScale.x : -999.f;
        case Prop::Rotation: return o.localRotation;
        case Prop::Alpha: return c.a;
        case Prop::Red: return c.r;
        case Prop::Green: return c.g;
        case Prop::Blue: return c.b;
        case Prop::Shown: return o.shownSelf() ? 1.f : 0.f;
    }
    // Reached only by a Prop that has no case above; the value matches no expected one.
    return -999.f;
}

class AnimatorTrack : public Animated, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(AnimatorTrack, ReachesEachKeyAtItsTimeWithItsEasing) {
    const TrackCase& c = GetParam();
    build([&](Animator& a, GameObject& kid) {
        // The first clip is the default state. This one is empty, so nothing poses the target
        // until the trigger starts Go.
        a.addClip(Clip{"Idle", 0, false, {}, {}});
        // A null target stands for the machine's own object. The clip lasts 2 s, which covers the
        // latest time in the cases, and it does not loop, so a value past the last key shows
        // whether that key holds.
        a.addClip(Clip{"Go", 2, false, {{c.onChild ? &kid : nullptr, c.prop, c.keys}}, {}});
        a.addTrigger("Go", "Go");
    });
    GameObject& target = c.onChild ? *child : *object;
    animator->setTrigger("Go");
    float at = 0;
    for (const auto& [time, value] : c.expected) {
        // Adding a half before the cast rounds to the nearest frame count: from 0.25 s to 1 s is
        // 0.75 / 0.25, so 3 frames. A time of 0 gives no frames at all and reads the pose that
        // setTrigger itself applied.
        frames(static_cast<int>((time - at) / 0.25f + 0.5f));
        at = time;
        EXPECT_NEAR(read(target, c.prop), value, 1e-4) << "at " << time << " s";
    }
}

// The eased values follow cubic curves. Ease::In at half time gives 0.5 cubed, so 8 * 0.125 = 1;
// Ease::Out gives 1 + 8 * 0.875 = 8. Ease::InOut at a quarter gives 4 * 0.25 cubed = 0.0625, so 16
// * 0.0625 = 1, and its mirror at three quarters gives 15. Ease::Step keeps the previous key's
// value until its own time, so red is still 1 at 0.75 s. Before the first key its value already
// applies, and after the last one that value stays.
INSTANTIATE_TEST_SUITE_P(
    Props, AnimatorTrack,
    ::testing::Values(
        TrackCase{
            "PositionXLinear", Prop::PosX, {{0, 0}, {1, 4}}, {{0, 0}, {0.5f, 2}, {1, 4}, {2, 4}}},
        TrackCase{"PositionYEaseIn", Prop::PosY, {{0, 0}, {1, 8, Ease::In}}, {{0.5f, 1}, {1, 8}}},
        TrackCase{"ScaleEaseOut", Prop::Scale, {{0, 1}, {1, 9, Ease::Out}}, {{0.5f, 8}, {1, 9}}},
        TrackCase{"ScaleXHoldsBeforeItsFirstKey",
                  Prop::ScaleX,
                  {{0.5f, 2}, {1.5f, 4}},
                  {{0.25f, 2}, {1, 3}, {1.5f, 4}}},
        TrackCase{"ScaleYEaseInOut",
                  Prop::ScaleY,
                  {{0, 0}, {1, 16, Ease::InOut}},
                  {{0.25f, 1}, {0.5f, 8}, {0.75f, 15}}},
        TrackCase{"RotationThreeKeys",
                  Prop::Rotation,
                  {{0, -10}, {1, 10}, {2, -10}},
                  {{0.5f, 0}, {1, 10}, {1.5f, 0}, {2, -10}}},
        // BackOut overshoots its target before it settles.
        TrackCase{"AlphaBackOut",
                  Prop::Alpha,
                  {{0, 0}, {1, 1, Ease::BackOut}},
                  {{0.5f, 1.0876975f}, {1, 1}}},
        TrackCase{"RedStep", Prop::Red, {{0, 1}, {1, 0, Ease::Step}}, {{0.75f, 1}, {1, 0}}},
        TrackCase{"GreenLinear", Prop::Green, {{0, 1}, {2, 0}}, {{0.5f, 0.75f}, {2, 0}}},
        TrackCase{"BlueLinear", Prop::Blue, {{0, 0}, {1, 0.5f}}, {{0.5f, 0.25f}}},
        TrackCase{"ShownFromHalfway",
                  Prop::Shown,
                  {{0, 0}, {1, 1, Ease::Step}},
                  {{0, 0}, {0.75f, 0}, {1, 1}},
                  true},
        TrackCase{"HiddenAtTheEnd",
                  Prop::Shown,
                  {{0, 1}, {1.5f, 1}, {2, 0, Ease::Step}},
                  {{1.5f, 1}, {2, 0}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- triggers

TEST_F(Animated, ATriggerStartsItsClipFromTheBeginningAndPosesAtOnce) {
    build([](Animator& a, GameObject& kid) {
        // Idle holds x at 0, so the jump to 5 further down can come only from the first key of
        // Slide.
        a.addClip(Clip{"Idle", 1, true, {{nullptr, Prop::PosX, {{0, 0}}}}, {}});
        a.addClip(Clip{
            "Slide",
            1,
            false,
            {{nullptr, Prop::PosX, {{0, 5}, {1, 10}}}, {&kid, Prop::Rotation, {{0, 0}, {1, 90}}}},
            {}});
        a.addTrigger("Go", "Slide");
    });
    EXPECT_EQ(animator->current(), "Idle") << "the first clip is the default state";
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 0);

    animator->setTrigger("Nothing");  // unknown: ignored
    EXPECT_EQ(animator->current(), "Idle");

    animator->setTrigger("Go");
    EXPECT_EQ(animator->current(), "Slide");
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
    EXPECT_FLOAT_EQ(object->localPosition.x, 5) << "the first key shows before the next frame";
    // Half a second is half the clip: 5 + 0.5 * 5 = 7.5, and half of 90 degrees on the child.
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 7.5f);
    EXPECT_FLOAT_EQ(child->localRotation, 45) << "a track can drive another object";
    EXPECT_FALSE(animator->finished());

    animator->setTrigger("Go");  // again while playing: back to the start
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
    EXPECT_FLOAT_EQ(object->localPosition.x, 5);
    // Six frames are 1.5 s, half a second past the end, so a clock that ran on would show 1.5
    // instead of 1.
    frames(6);
    EXPECT_TRUE(animator->finished());
    EXPECT_FLOAT_EQ(animator->clipTime(), 1) << "a finished clip stops at its end";
    EXPECT_FLOAT_EQ(object->localPosition.x, 10);
}

// A colour track colours every picture, panel and text of its target, also those the target
// gets while the clip plays.
TEST_F(Animated, AColourTrackReachesWhatItsTargetGetsDuringPlay) {
    // The one clip is also the default state, so it plays from the start with no trigger.
    build([](Animator& a, GameObject& kid) {
        a.addClip(Clip{"Fade", 1, true, {{&kid, Prop::Alpha, {{0, 0}, {1, 1}}}}, {}});
    });
    frames(1);
    auto* picture = child->getComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(picture->color.a, 0.25f);
    // Both are added after the track has already coloured the child once. A list of targets
    // gathered when the clip started would miss them, and their alpha would not follow to 0.5.
    auto& panel = child->addComponent<engine::Image>();
    auto& text = child->addComponent<engine::Text>();
    frames(1);
    EXPECT_FLOAT_EQ(picture->color.a, 0.5f);
    EXPECT_FLOAT_EQ(panel.color.a, 0.5f);
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
}

// ---- clip calls

struct EventCase {
    const char* name;
    bool loop;
    float dt;
    int frames;
    std::vector<float> expectedCallTimes;  // seconds after the trigger: middle, end, middle...
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEvents : public Animated, public ::testing::WithParamInterface<EventCase> {};

// The callbacks log a name and a time for each call. The lists are then compared with the case,
// which catches calls that are missing, doubled, late or out of order.
TEST_P(AnimatorEvents, EachCallFiresAtItsTimeOncePerPass) {
    const EventCase& c = GetParam();
    std::vector<std::string> names;
    std::vector<double> times;
    double triggeredAt = 0;
    build([&](Animator& a, GameObject&) {
        a.addClip(Clip{"Idle", 0, false, {}, {}});
        auto note = [&](const char* what) {
            // The name is copied because note's parameter is gone once note returns. The rest is
            // held by reference, so the callbacks see the value triggeredAt gets later, just
            // before the trigger.
            return [&, what] {
                names.push_back(what);
                times.push_back(engine::time().time - triggeredAt);
            };
        };
        a.addClip(Clip{
            "Pop", 1, c.loop, {}, {{0, note("begin")}, {0.5f, note("middle")}, {1, note("end")}}});
        a.addTrigger("Pop", "Pop");
    });
    frames(2);
    EXPECT_TRUE(names.empty()) << "no call before the clip plays";
    triggeredAt = engine::time().time;
    animator->setTrigger("Pop");
    EXPECT_EQ(names, std::vector<std::string>{"begin"}) << "a call at 0 fires as the clip starts";
    // Drops the call at 0, so index 0 of both lists is the first middle call. None of the cases
    // expects another begin, not even the looping one after it wraps.
    names.clear();
    times.clear();

    frames(c.frames, c.dt);
    std::vector<std::string> expectedNames;
    for (size_t i = 0; i < c.expectedCallTimes.size(); ++i)
        expectedNames.push_back(i % 2 == 0 ? "middle" : "end");
    EXPECT_EQ(names, expectedNames);
    // The loop below indexes both lists by one counter, so a difference in length must end the
    // test here.
    ASSERT_EQ(times.size(), c.expectedCallTimes.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], c.expectedCallTimes[i], 1e-4) << "call " << i;
}

// With steps of 0.3 s the clock reads 0.3, 0.6, 0.9, 1.2: the call at 0.5 comes in the frame that
// ends at 0.6, and the one at 1 in the frame that ends at 1.2. Twelve quarter frames run 3 s
// through a 1 s clip, and eight make two full rounds.
INSTANTIATE_TEST_SUITE_P(
    Clips, AnimatorEvents,
    ::testing::Values(
        // Played on well past its end: each call once, in the frame that reaches its time.
        EventCase{"OnTheirFrames", false, 0.25f, 12, {0.5f, 1}},
        // A frame that jumps past a call's time still makes it, once, in that frame.
        EventCase{"SteppedOver", false, 0.3f, 8, {0.6f, 1.2f}},
        // A looping clip calls once per round; the end call comes as it wraps.
        EventCase{"LoopingTwice", true, 0.25f, 8, {0.5f, 1, 1.5f, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- switched off and on; paused game time

TEST_F(Animated, SwitchedOffItHoldsItsPoseAndCallsSwitchedOnItResumes) {
    int ends = 0;
    build([&](Animator& a, GameObject&) {
        // The track rises by 4 per second, so x tells the clip time directly: 0.5 s is 2, 1 s is 4
        // and 2 s is 8.
        a.addClip(Clip{"Move", 2, false, {{nullptr, Prop::PosX, {{0, 0}, {2, 8}}}}, {{2, [&ends] {
                                                                                          ++ends;
                                                                                      }}}});
    });
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 2);
    animator->enabled = false;
    // Two seconds, enough to finish the clip and fire its call if the machine were still running.
    frames(8);
    EXPECT_FLOAT_EQ(object->localPosition.x, 2);
    EXPECT_FLOAT_EQ(animator->clipTime(), 0.5f);
    EXPECT_EQ(ends, 0) << "a switched-off machine reaches no call";
    animator->enabled = true;
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 4) << "it goes on from where it stood";
    frames(4);
    EXPECT_FLOAT_EQ(object->localPosition.x, 8);
    EXPECT_EQ(ends, 1);
}

TEST_F(Animated, OnlyAnUnscaledMachineMovesWhileTheGameIsPaused) {
    Animator* paused = nullptr;
    build([&](Animator& a, GameObject& kid) {
        a.addClip(Clip{"Move", 1, false, {{nullptr, Prop::PosX, {{0, 0}, {1, 4}}}}, {}});
        // Only the parent's machine is set to real time; the child's keeps the default. Both have
        // the same clip, so any difference in x comes from this flag.
        a.unscaledTime = true;
        paused = &kid.addComponent<Animator>();
        paused->addClip(Clip{"Move", 1, false, {{nullptr, Prop::PosX, {{0, 0}, {1, 4}}}}, {}});
    });
    engine::time().timeScale = 0;
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 2) << "the unscaled machine runs in real time";
    EXPECT_FLOAT_EQ(child->localPosition.x, 0) << "the game-time machine stands still";
    EXPECT_FLOAT_EQ(paused->clipTime(), 0);
    // The scale is set on the engine's own time object, not on the scene. The checks above are
    // EXPECTs, which do not end the test, so this line is reached even when one of them fails.
    engine::time().timeScale = 1;
    frames(2);
    EXPECT_FLOAT_EQ(object->localPosition.x, 4);
    EXPECT_FLOAT_EQ(child->localPosition.x, 2);
}

}  // namespace
