#pragma once
// A 2D physics body on its object. Velocities are in world units per second; forces added in
// a physics step act for that step only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

class RigidBody : public Component {
  public:
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDamping = 0;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezeRotation = false;
    bool continuousCollision = false;  // Box2D "bullet": no tunnelling at speed

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // Continuous force for the coming step (call from fixedUpdate), on top of gravity.
    void addForce(Vec2 force);
    void freezeAll() { freezePositionX = freezePositionY = freezeRotation = true; }

    ~RigidBody() override;
    void awake() override;
    void recycle() override;

  private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;
    Vec2 pendingVelocity_;
    bool velocitySet_ = false;
    float pendingAngular_ = 0;
    bool angularSet_ = false;
    Vec2 force_;
    bool registered_ = false;
};

}  // namespace engine
