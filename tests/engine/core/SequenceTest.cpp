// Timed sequences: first step at once, game-time waits, pause, cancel, removal, and waits
// started in the middle of a frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

using engine::Scene;

namespace {
struct Runner : engine::Component {
    std::vector<int> steps;
    bool flag = false;
    engine::Sequence Waits() {
        steps.push_back(0);
        co_await engine::Wait(0.5f);
        steps.push_back(1);
        co_await engine::NextFrame();
        steps.push_back(2);
        co_await engine::Until([this] { return flag; });
        steps.push_back(3);
        co_await engine::EndOfFrame();
        steps.push_back(4);
    }
    engine::Sequence SelfCancel(engine::SequenceHandle* h) {
        steps.push_back(10);
        co_await engine::NextFrame();
        stopSequence(*h);  // cancels itself: must not crash, must not go on
        steps.push_back(11);
        co_await engine::NextFrame();
        steps.push_back(12);
    }
};

struct Fixture : ::testing::Test {
    Scene s{"T"};
    Runner* r = nullptr;
    engine::GameObject* o = nullptr;
    void SetUp() override {
        s.begin([&](Scene& sc) {
            o = &sc.createObject("r");
            r = &o->addComponent<Runner>();
        });
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            s.update(dt);
            s.endFrame();
        }
    }
};
}  // namespace

TEST_F(Fixture, RunsFirstStepAtOnceThenEachWaitInTurn) {
    r->startSequence(r->Waits());
    EXPECT_EQ(r->steps, (std::vector<int>{0}));
    frames(4);  // 0.4 s of game time
    EXPECT_EQ(r->steps, (std::vector<int>{0}));
    frames(1);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
    frames(1);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2}));
    frames(3);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2})) << "waits for the flag";
    r->flag = true;
    s.update(0.1f);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2, 3}));
    s.endFrame();
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Fixture, GameTimeWaitsStandStillAtTimeScaleZero) {
    r->startSequence(r->Waits());
    engine::time().timeScale = 0;
    frames(100);
    EXPECT_EQ(r->steps, (std::vector<int>{0}));
    engine::time().timeScale = 1;
    frames(5);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
}

TEST_F(Fixture, CancelStopsASequenceEvenFromInsideItself) {
    engine::SequenceHandle h = r->startSequence(r->Waits());
    r->stopSequence(h);
    EXPECT_FALSE(h);
    frames(10);
    EXPECT_EQ(r->steps, (std::vector<int>{0}));

    r->steps.clear();
    engine::SequenceHandle self;
    self = r->startSequence(r->SelfCancel(&self));
    frames(3);
    EXPECT_EQ(r->steps, (std::vector<int>{10, 11}));
    EXPECT_EQ(s.sequences().size(), 0u);
}

TEST_F(Fixture, RemovingTheObjectEndsItsSequences) {
    r->startSequence(r->Waits());
    s.remove(*o);
    frames(1);
    EXPECT_EQ(s.sequences().size(), 0u);
}

// ---- sequences started during a frame

namespace {
enum class Starter { BetweenFrames, FrameHook, ButtonHandler, Contact };
enum class Await { NextFrame, GameTime, EndOfFrame };

// Starts one sequence when told to (from a frame hook, a click or a trigger contact) and notes
// the frame it started in and the frame and time its one wait ended in.
struct WaitProbe : engine::Component {
    Await await = Await::NextFrame;
    bool startInNextUpdate = false;
    uint64_t startFrame = 0, resumeFrame = 0;
    double startTime = -1, resumeTime = -1;
    bool resumed = false;

    engine::Sequence OneWait() {
        startFrame = scene().frame();
        startTime = engine::time().time;
        switch (await) {
            case Await::NextFrame: co_await engine::NextFrame(); break;
            case Await::GameTime: co_await engine::Wait(0.1f); break;
            case Await::EndOfFrame: co_await engine::EndOfFrame(); break;
        }
        resumeFrame = scene().frame();
        resumeTime = engine::time().time;
        resumed = true;
    }
    void begin() {
        if (startTime < 0) startSequence(OneWait());
    }
    void update() override {
        if (startInNextUpdate) {
            startInNextUpdate = false;
            begin();
        }
    }
};

struct MidFrameCase {
    const char* name;
    Starter starter;
    Await await;
    uint64_t framesAfterStart;  // 0: at the end of the frame it started in
};

// The frames run at 1/60 s: a 0.1 s wait is six of them, counted from the frame it started in.
const MidFrameCase kMidFrameCases[] = {
    {"BetweenFramesNextFrame", Starter::BetweenFrames, Await::NextFrame, 1},
    {"BetweenFramesGameTime", Starter::BetweenFrames, Await::GameTime, 6},
    {"FrameHookNextFrame", Starter::FrameHook, Await::NextFrame, 1},
    {"FrameHookGameTime", Starter::FrameHook, Await::GameTime, 6},
    {"FrameHookEndOfFrame", Starter::FrameHook, Await::EndOfFrame, 0},
    {"ButtonHandlerNextFrame", Starter::ButtonHandler, Await::NextFrame, 1},
    {"ButtonHandlerGameTime", Starter::ButtonHandler, Await::GameTime, 6},
    {"ContactNextFrame", Starter::Contact, Await::NextFrame, 1},
    {"ContactGameTime", Starter::Contact, Await::GameTime, 6},
};

void PrintTo(const MidFrameCase& c, std::ostream* os) { *os << c.name; }

struct MidFrame : ::testing::TestWithParam<MidFrameCase> {
    Scene s{"T"};
    WaitProbe* probe = nullptr;
    engine::GameObject* faller = nullptr;

    void SetUp() override {
        const MidFrameCase& c = GetParam();
        s.beforeFrameHooks = engine::UiEvents::dispatch;  // as every scene the game loads
        s.begin([&](Scene& sc) {
            engine::GameObject& canvas = sc.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            engine::GameObject& button = sc.createObject("Button", &canvas);
            button.addComponent<engine::Image>();  // 100 x 100 at the screen's centre
            button.addComponent<engine::Button>();
            probe = &button.addComponent<WaitProbe>();
            probe->await = c.await;
            button.getComponent<engine::Button>()->onClick.push_back([this] { probe->begin(); });

            engine::GameObject& area = sc.createObject("Area");
            auto& trigger = area.addComponent<engine::BoxCollider>();
            trigger.size = {4, 1};
            trigger.isTrigger = true;
            faller = &sc.createObject("Faller");
            faller->localPosition = {0, 2, 0};
            faller->addComponent<engine::BoxCollider>();
            faller->setShown(c.starter == Starter::Contact);
            faller->addComponent<engine::RigidBody>();
        });
        // Contacts go to both objects: let the faller tell the probe.
        if (c.starter == Starter::Contact) {
            auto& relay = faller->addComponent<Relay>();
            relay.probe = probe;
        }
    }
    void frame() {
        s.update(1.f / 60.f);
        s.endFrame();
        engine::input().nextFrame();
    }
    struct Relay : engine::Component {
        WaitProbe* probe = nullptr;
        void onTriggerEnter(engine::GameObject&) override { probe->begin(); }
    };
};
}  // namespace

TEST_P(MidFrame, AWaitCountsFromTheFrameItStartedIn) {
    const MidFrameCase& c = GetParam();
    for (int i = 0; i < 3; ++i) frame();  // time and frames well under way
    const engine::Vec2 centre{engine::screen().width / 2.f, engine::screen().height / 2.f};
    switch (c.starter) {
        case Starter::BetweenFrames: probe->begin(); break;
        case Starter::FrameHook: probe->startInNextUpdate = true; break;
        case Starter::ButtonHandler:
            engine::input().pressTouch(1, centre);
            frame();
            engine::input().releaseTouch(1, centre);  // the click comes in the next frame
            break;
        case Starter::Contact: break;  // the faller reaches the area after a few steps
    }
    for (int i = 0; i < 60 && !probe->resumed; ++i) frame();
    ASSERT_TRUE(probe->resumed);
    if (c.starter != Starter::BetweenFrames) {
        EXPECT_GT(probe->startFrame, 3u) << "started mid-frame";
    }
    EXPECT_EQ(probe->resumeFrame - probe->startFrame, c.framesAfterStart);
    if (c.await == Await::GameTime) {
        EXPECT_GE(probe->resumeTime - probe->startTime, 0.1 - 1e-6);
        EXPECT_LT(probe->resumeTime - probe->startTime, 0.1 + 1 / 60.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Starters, MidFrame, ::testing::ValuesIn(kMidFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequences started one after another in play reuse the frames of those that ended, whatever
// their size: after the first of each kind, no frame comes from the heap. A frame too large for
// the lists still works.
TEST_F(Fixture, EndedSequencesLeaveTheirFramesForTheNextOnes) {
    struct Kinds : engine::Component {
        int done = 0;
        engine::Sequence Small() {
            co_await engine::NextFrame();
            ++done;
        }
        engine::Sequence Large() {
            char scratch[600] = {};
            scratch[599] = 1;
            co_await engine::Wait(0.1f);
            done += scratch[599];
        }
        engine::Sequence Huge() {
            volatile char scratch[9000] = {};
            scratch[8999] = 1;
            co_await engine::NextFrame();
            done += scratch[8999];
        }
    };
    auto& k = o->addComponent<Kinds>();
    frames(1);
    for (int round = 0; round < 2; ++round) {
        k.startSequence(k.Small());
        k.startSequence(k.Large());
        k.startSequence(k.Huge());
        frames(2);
    }
    const size_t warm = engine::detail::sequenceFramesFromHeap();
    for (int round = 0; round < 20; ++round) {
        k.startSequence(k.Small());
        k.startSequence(k.Large());
        k.startSequence(k.Huge());
        frames(2);
    }
    EXPECT_EQ(k.done, 66);
    EXPECT_EQ(engine::detail::sequenceFramesFromHeap(), warm);
}
