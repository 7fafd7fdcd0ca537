#pragma once
// One Box2D world per scene. Objects' transforms are pushed into their bodies before each step
// and the dynamic bodies' results written back after it; hidden objects take no part.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Simulation.h"

class b2World;

namespace engine {

class GameObject;
class RigidBody;
class BoxCollider;

// Blocks Box2D has taken from the heap so far: the memory worlds give back is kept for the next
// ones, so this stops growing once a scene's world has been as large as it gets.
std::size_t physicsBlocksFromHeap();

class PhysicsWorld final : public Simulation {
  public:
    // `unitsPerMetre`: world units per Box2D metre (Box2D moves a body at most 2 m a step).
    explicit PhysicsWorld(float unitsPerMetre = 1.f);
    ~PhysicsWorld() override;

    Vec2 gravity{0, -9.81f};  // world units per second squared

    // Advances `dt` seconds; returns the contacts that began during the step.
    const std::vector<Contact>& step(float dt) override;
    // The object of the first shown collider containing the world point, or null. Brings
    // moved transforms into the world first, so it answers for what is on screen now.
    GameObject* overlapPoint(Vec2 world);

    float unitsPerMetre() const { return scale_; }
    // The Box2D world itself: the benchmarks copy its bodies into a bare world to step side by
    // side with the game's frame.
    const b2World& box2d() const { return *world_; }
    void add(RigidBody* body);
    void remove(RigidBody* body);
    void add(BoxCollider* collider);
    void remove(BoxCollider* collider);

  private:
    class Listener;
    void syncIn();
    void syncOut();
    void ensureBody(RigidBody* rb);
    void ensureFixture(BoxCollider* c);
    RigidBody* bodyFor(BoxCollider* c) const;

    float scale_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<RigidBody*> bodies_;
    std::vector<BoxCollider*> colliders_;
    std::vector<Contact> contacts_;
};

}  // namespace engine
