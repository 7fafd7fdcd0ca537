#pragma once
// A box-shaped collider, or a trigger area when isTrigger. It belongs to the RigidBody on the
// same object; without one it gets a static body that follows its object's transform.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Fixture;
class b2Body;

namespace engine {

class RigidBody;

class BoxCollider : public Component {
  public:
    Vec2 size{1, 1};  // world units, before the object's scale
    Vec2 offset;
    bool isTrigger = false;
    float friction = 0;
    float restitution = 0;
    // Collision filter: this collider's category bits and the categories it meets.
    uint16_t category = 0x0001;
    uint16_t mask = 0xFFFF;

    ~BoxCollider() override;
    void awake() override;
    void recycle() override;

  private:
    friend class PhysicsWorld;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when there is no RigidBody
    b2Body* attachedTo_ = nullptr;
    Vec2 builtSize_;
    bool registered_ = false;
    // The object's RigidBody as last looked up, and the scene's components stamp then: the
    // lookup is done again only when the scene's components changed.
    RigidBody* rigidBody_ = nullptr;
    uint64_t bodyStamp_ = 0;
};

}  // namespace engine
