// Contacts name the other object; the collider at a point; hidden colliders take no part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using engine::GameObject;
using engine::Scene;

namespace {
struct Recorder : engine::Component {
    std::vector<std::string> collisions, triggers;
    void onCollisionEnter(GameObject& o) override { collisions.push_back(o.name); }
    void onTriggerEnter(GameObject& o) override { triggers.push_back(o.name); }
};

struct World : ::testing::Test {
    Scene s{"T"};
    GameObject *ball = nullptr, *floor = nullptr, *area = nullptr;
    Recorder* rec = nullptr;
    void SetUp() override {
        s.begin([&](Scene& sc) {
            floor = &sc.createObject("Floor");
            floor->localPosition = {0, -1, 0};
            floor->addComponent<engine::BoxCollider>().size = {20, 2};
            area = &sc.createObject("Area");
            area->localPosition = {0, 3, 0};
            auto& trig = area->addComponent<engine::BoxCollider>();
            trig.size = {2, 1};
            trig.isTrigger = true;
            ball = &sc.createObject("Ball");
            ball->localPosition = {0, 6, 0};
            ball->addComponent<engine::RigidBody>();
            ball->addComponent<engine::BoxCollider>();
            rec = &ball->addComponent<Recorder>();
        });
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            s.update(1.f / 60.f);
            s.endFrame();
        }
    }
};
}  // namespace

TEST_F(World, AFallingBodyPassesATriggerThenLandsOnTheFloorOnce) {
    run(120);
    EXPECT_EQ(rec->triggers, (std::vector<std::string>{"Area"}));
    EXPECT_EQ(rec->collisions, (std::vector<std::string>{"Floor"}));
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "resting on the floor's top";
}

TEST_F(World, HiddenCollidersTakeNoPartAndReportAgainWhenShown) {
    area->setShown(false);
    floor->setShown(false);
    run(40);
    EXPECT_TRUE(rec->triggers.empty());
    ball->localPosition = {0, 3, 0};
    auto* body = ball->getComponent<engine::RigidBody>();
    body->setVelocity({0, 0});
    body->type = engine::BodyType::Kinematic;  // hold it inside the area
    run(2);
    area->setShown(true);
    body->type = engine::BodyType::Dynamic;
    run(2);  // at least one physics step
    EXPECT_EQ(rec->triggers, (std::vector<std::string>{"Area"}));
}

TEST_F(World, TheColliderAtAPointAndMovedTransformsCarryTheirBodies) {
    run(1);
    EXPECT_EQ(s.physics().overlapPoint({0.5f, 3.2f}), area);
    EXPECT_EQ(s.physics().overlapPoint({5, 5}), nullptr);
    area->localPosition = {5, 5, 0};
    run(1);
    EXPECT_EQ(s.physics().overlapPoint({5, 5}), area);
}

TEST_F(World, LockedAxesHoldTheBodyStill) {
    ball->getComponent<engine::RigidBody>()->freezeAll();
    run(30);
    EXPECT_FLOAT_EQ(ball->position().y, 6);
    EXPECT_TRUE(rec->collisions.empty());
}

// A body added to an object whose collider already stands on its own takes the collider along:
// the trigger area falls onto the floor and meets it.
TEST_F(World, AColliderMovesOntoABodyAddedAfterIt) {
    ball->getComponent<engine::RigidBody>()->freezeAll();
    auto& seen = area->addComponent<Recorder>();
    run(5);
    EXPECT_TRUE(seen.triggers.empty());
    area->addComponent<engine::RigidBody>();
    run(90);
    EXPECT_LT(area->position().y, 1.f) << "fell with its new body";
    EXPECT_EQ(seen.triggers, (std::vector<std::string>{"Floor"}));
}

// Box2D's memory outlives its worlds: a scene built after the last one ended (a trip to the
// menu and back) grows its world into what the last world gave back, and plays the same on it.
TEST(PhysicsMemory, ASecondWorldAsLargeAsTheFirstTakesNothingFromTheHeap) {
    const auto play = [] {
        Scene s{"Field"};
        std::vector<GameObject*> boxes;
        s.begin([&](Scene& sc) {
            sc.createObject("Floor").addComponent<engine::BoxCollider>().size = {400, 2};
        });
        // Dropped in a few at a time, as a field fills, so the broadphase tree and its buffers
        // grow while the world steps: well past the sizes a world starts with.
        for (int wave = 0; wave < 30; ++wave) {
            for (int i = 0; i < 10; ++i) {
                GameObject& b = s.createObject("Box");
                b.localPosition = {static_cast<float>(i * 3 - 15), 4.f + wave, 0};
                b.addComponent<engine::RigidBody>();
                b.addComponent<engine::BoxCollider>();
                boxes.push_back(&b);
            }
            s.update(1.f / 50.f);
            s.endFrame();
        }
        for (int i = 0; i < 60; ++i) {
            s.update(1.f / 50.f);
            s.endFrame();
        }
        std::vector<float> heights;
        for (GameObject* b : boxes) heights.push_back(b->position().y);
        return heights;
    };
    const std::vector<float> first = play();
    const size_t warm = engine::physicsBlocksFromHeap();
    const std::vector<float> second = play();
    EXPECT_EQ(engine::physicsBlocksFromHeap(), warm);
    EXPECT_EQ(second, first);
}
