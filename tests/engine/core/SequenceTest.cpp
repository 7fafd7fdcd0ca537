// Timed sequences: first step at once, game-time waits, pause, cancel, removal.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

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
