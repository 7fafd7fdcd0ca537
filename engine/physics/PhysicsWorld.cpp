#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

BoxCollider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<BoxCollider*>(f->GetUserData().pointer);
}

// Mass comes from the RigidBody, not from fixture density; a unit box's inertia is enough
// for bodies that mostly have their rotation locked.
void applyMass(b2Body* b, float mass) {
    b2MassData md;
    md.mass = mass > 0 ? mass : 1.f;
    md.center.SetZero();
    md.I = md.mass / 6.f;
    b->SetMassData(&md);
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

}  // namespace engine

// Box2D times the parts of every step for its profile, reading the clock about a dozen times a
// step; the game never reads that profile, and Debian's build has no switch to leave it out.
// These definitions take the place of the shared library's own (it calls them through its
// symbol table), so the timers cost nothing and the profile reads zero. Against a static Box2D
// they would clash at link time, which is the point to drop them.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

// The browser build links Box2D statically, where these would clash with the library's own
// definitions (the file that holds them holds other things Box2D needs); there Box2D's memory
// comes from the heap as it asks for it.
#if !defined(__EMSCRIPTEN__)
namespace {
// Box2D takes all its memory through these two (its block allocator's chunks, its broadphase
// tree's nodes as the tree grows, its pair and move buffers), and like the timers above they
// take the place of the shared library's own. A block Box2D gives back waits in a list of
// blocks of its size for the next request of that size instead of going back to the heap: a
// scene built after a trip to the menu gets a fresh world, and its tree and its allocator then
// grow into the memory the last world had, not into new memory in the middle of a game. The few
// distinct sizes Box2D asks for (16 KiB chunks, the tree's doublings) make short lists.
struct alignas(16) BlockHeader {
    BlockHeader* next;
    int32 size;
};
struct BlockLists {
    std::mutex lock;  // shared by every world of the process
    struct List {
        int32 size = 0;
        BlockHeader* head = nullptr;
    };
    std::array<List, 32> lists{};
    std::size_t fromHeap = 0;
};
// Into the list of its size (the first free list takes a new size); false when every list has
// another size already. Called under the lock.
bool keep(BlockLists& b, BlockHeader* block) {
    for (auto& list : b.lists) {
        if (list.size != block->size && list.size != 0) continue;
        list.size = block->size;
        block->next = list.head;
        list.head = block;
        return true;
    }
    return false;
}

BlockHeader* heapBlock(int32 size) {
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (block) block->size = size;
    return block;
}

// Made once and never destroyed: a world may end after static destructors ran. It starts with
// a block of each size a world's tree and pair and move buffers ask for as they double up to a
// few hundred entries, so the first world to grow that far in a later game finds them here.
BlockLists& blockLists() {
    static BlockLists* lists = [] {
        auto* b = new BlockLists;
        for (int32 entries = 32; entries <= 256; entries *= 2)
            for (const std::size_t entry : {sizeof(b2TreeNode), sizeof(int32), sizeof(b2Pair)})
                if (BlockHeader* block = heapBlock(entries * static_cast<int32>(entry)))
                    if (!keep(*b, block)) std::free(block);
        return b;
    }();
    return *lists;
}
}  // namespace

void* b2Alloc_Default(int32 size) {
    BlockLists& b = blockLists();
    {
        std::lock_guard<std::mutex> hold(b.lock);
        for (auto& list : b.lists) {
            if (list.size != size || !list.head) continue;
            BlockHeader* block = list.head;
            list.head = block->next;
            return block + 1;
        }
        ++b.fromHeap;
    }
    BlockHeader* block = heapBlock(size);
    return block ? block + 1 : nullptr;
}

void b2Free_Default(void* mem) {
    if (!mem) return;
    BlockHeader* block = static_cast<BlockHeader*>(mem) - 1;
    BlockLists& b = blockLists();
    std::lock_guard<std::mutex> hold(b.lock);
    if (!keep(b, block)) std::free(block);  // more sizes than lists: back to the heap
}

#endif

namespace engine {

std::size_t physicsBlocksFromHeap() {
#if defined(__EMSCRIPTEN__)
    return 0;  // not counted there (see above)
#else
    BlockLists& b = blockLists();
    std::lock_guard<std::mutex> hold(b.lock);
    return b.fromHeap;
#endif
}

class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        BoxCollider* a = colliderOf(contact->GetFixtureA());
        BoxCollider* b = colliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        out_.push_back({&a->gameObject(), &b->gameObject(),
                        contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()});
    }

  private:
    std::vector<Contact>& out_;
};

PhysicsWorld::PhysicsWorld(float unitsPerMetre)
    : scale_(unitsPerMetre > 0 ? unitsPerMetre : 1.f),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<Listener>(contacts_)) {
    world_->SetContactListener(listener_.get());
    // Room for a field in full swing from the start, so its first drops and contacts after a
    // scene loads do not grow these lists in a frame.
    bodies_.reserve(64);
    colliders_.reserve(64);
    contacts_.reserve(32);
}

// Scene holds its world as core's Simulation; this layer makes it, on first use.
PhysicsWorld& Scene::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(unitsPerMetre_);
    return static_cast<PhysicsWorld&>(*physics_);
}

PhysicsWorld::~PhysicsWorld() {
    for (BoxCollider* c : colliders_) c->fixture_ = nullptr, c->ownBody_ = nullptr;
    for (RigidBody* r : bodies_) r->body_ = nullptr;
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::add(RigidBody* body) {
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void PhysicsWorld::remove(RigidBody* body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
    if (!body->body_) return;
    for (BoxCollider* c : colliders_)
        if (c->attachedTo_ == body->body_) c->fixture_ = nullptr, c->attachedTo_ = nullptr;
    world_->DestroyBody(body->body_);
    body->body_ = nullptr;
}

void PhysicsWorld::add(BoxCollider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

void PhysicsWorld::remove(BoxCollider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    if (c->fixture_ && c->attachedTo_) c->attachedTo_->DestroyFixture(c->fixture_);
    c->fixture_ = nullptr;
    c->attachedTo_ = nullptr;
    if (c->ownBody_) world_->DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
}

RigidBody* PhysicsWorld::bodyFor(BoxCollider* c) const {
    const uint64_t stamp = c->scene().componentsStamp();
    if (c->bodyStamp_ != stamp) {
        c->rigidBody_ = c->gameObject().getComponent<RigidBody>();
        c->bodyStamp_ = stamp;
    }
    RigidBody* rb = c->rigidBody_;
    return rb && rb->body_ ? rb : nullptr;
}

void PhysicsWorld::ensureBody(RigidBody* rb) {
    GameObject& o = rb->gameObject();
    const bool live = rb->active();
    if (!rb->body_) {
        const Vec3 p = o.position();
        b2BodyDef def;
        def.type = toB2(rb->type);
        def.position.Set(p.x / scale_, p.y / scale_);
        def.angle = o.rotation() * kDegToRad;
        def.bullet = rb->continuousCollision;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = world_->CreateBody(&def);
    }
    b2Body* b = rb->body_;
    if (b->IsEnabled() != live) b->SetEnabled(live);
    if (!live) return;  // a switched-off body costs no more than this each step
    const Vec3 p = o.position();
    const float angle = o.rotation() * kDegToRad;
    if (b->GetType() != toB2(rb->type)) b->SetType(toB2(rb->type));
    b->SetBullet(rb->continuousCollision);
    b->SetFixedRotation(rb->freezeRotation);
    b->SetGravityScale(rb->gravityScale);
    b->SetLinearDamping(rb->linearDamping);
    if (rb->type == BodyType::Dynamic && std::abs(b->GetMass() - rb->mass) > 1e-6f)
        applyMass(b, rb->mass);
    // A transform moved by code carries its body along.
    const b2Vec2 bp = b->GetPosition();
    if (std::abs(bp.x * scale_ - p.x) > 1e-5f || std::abs(bp.y * scale_ - p.y) > 1e-5f ||
        std::abs(b->GetAngle() - angle) > 1e-5f) {
        b->SetTransform(b2Vec2(p.x / scale_, p.y / scale_), angle);
        b->SetAwake(true);
    }
    if (rb->velocitySet_) {
        b->SetLinearVelocity(
            b2Vec2(rb->pendingVelocity_.x / scale_, rb->pendingVelocity_.y / scale_));
        rb->velocitySet_ = false;
    }
    if (rb->angularSet_) {
        b->SetAngularVelocity(rb->pendingAngular_ * kDegToRad);
        rb->angularSet_ = false;
    }
    if (rb->force_.x != 0 || rb->force_.y != 0) {
        b->ApplyForceToCenter(b2Vec2(rb->force_.x / scale_, rb->force_.y / scale_), true);
        rb->force_ = {};
    }
}

void PhysicsWorld::ensureFixture(BoxCollider* c) {
    GameObject& o = c->gameObject();
    const bool live = c->active();
    // Switched off with nothing built: nothing to keep in step.
    if (!live && !c->fixture_ && !c->ownBody_) return;
    RigidBody* rb = bodyFor(c);
    b2Body* target = nullptr;
    if (rb) {
        target = rb->body_;
        if (c->ownBody_) {
            world_->DestroyBody(c->ownBody_);  // takes its fixture with it
            c->ownBody_ = nullptr;
            c->fixture_ = nullptr;
            c->attachedTo_ = nullptr;
        }
    } else {
        if (!c->ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            c->ownBody_ = world_->CreateBody(&def);
        }
        target = c->ownBody_;
        if (c->ownBody_->IsEnabled() != live) c->ownBody_->SetEnabled(live);
        const Vec3 p = o.position();
        const float angle = o.rotation() * kDegToRad;
        const b2Vec2 bp = target->GetPosition();
        if (std::abs(bp.x * scale_ - p.x) > 1e-5f || std::abs(bp.y * scale_ - p.y) > 1e-5f ||
            std::abs(target->GetAngle() - angle) > 1e-5f)
            target->SetTransform(b2Vec2(p.x / scale_, p.y / scale_), angle);
    }
    const Vec2 s = o.lossyScale();
    const Vec2 size{std::abs(c->size.x * s.x), std::abs(c->size.y * s.y)};
    const bool stale = c->fixture_ && (c->attachedTo_ != target || !(size == c->builtSize_) ||
                                       c->fixture_->IsSensor() != c->isTrigger);
    if ((stale || !live) && c->fixture_) {
        c->attachedTo_->DestroyFixture(c->fixture_);
        c->fixture_ = nullptr;
    }
    if (!live || c->fixture_ || size.x <= 0 || size.y <= 0) return;
    b2PolygonShape shape;
    shape.SetAsBox(size.x / 2 / scale_, size.y / 2 / scale_,
                   b2Vec2(c->offset.x * s.x / scale_, c->offset.y * s.y / scale_), 0);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 0;  // mass comes from the RigidBody
    fd.friction = c->friction;
    fd.restitution = c->restitution;
    fd.isSensor = c->isTrigger;
    fd.filter.categoryBits = c->category;
    fd.filter.maskBits = c->mask;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = target->CreateFixture(&fd);
    c->attachedTo_ = target;
    c->builtSize_ = size;
    if (rb && rb->type == BodyType::Dynamic) applyMass(target, rb->mass);
}

void PhysicsWorld::syncIn() {
    for (RigidBody* rb : bodies_)
        if (rb->awoken()) ensureBody(rb);
    for (BoxCollider* c : colliders_)
        if (c->awoken()) ensureFixture(c);
}

void PhysicsWorld::syncOut() {
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        GameObject& o = rb->gameObject();
        Vec3 p = o.position();
        b2Vec2 v = b->GetLinearVelocity();
        b2Vec2 bp = b->GetPosition();
        bool pin = false;
        if (rb->freezePositionX) bp.x = p.x / scale_, v.x = 0, pin = true;
        if (rb->freezePositionY) bp.y = p.y / scale_, v.y = 0, pin = true;
        if (pin) {
            b->SetTransform(bp, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (rb->freezeRotation) b->SetAngularVelocity(0);
        o.setPosition(Vec3(bp.x * scale_, bp.y * scale_, p.z));
        o.setRotation(b->GetAngle() / kDegToRad);
    }
}

const std::vector<Contact>& PhysicsWorld::step(float dt) {
    contacts_.clear();
    world_->SetGravity(b2Vec2(gravity.x / scale_, gravity.y / scale_));
    syncIn();
    world_->Step(dt, 8, 3);
    syncOut();
    return contacts_;
}

GameObject* PhysicsWorld::overlapPoint(Vec2 w) {
    syncIn();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        BoxCollider* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            BoxCollider* c = colliderOf(f);
            if (c && c->active() && f->TestPoint(point)) {
                hit = c;
                return false;
            }
            return true;
        }
    } q;
    q.point = b2Vec2(w.x / scale_, w.y / scale_);
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    return q.hit ? &q.hit->gameObject() : nullptr;
}

// ---- components

RigidBody::~RigidBody() {
    if (registered_) scene().physics().remove(this);
}

void RigidBody::awake() {
    registered_ = true;
    scene().physics().add(this);
}

// Back to its pool: the body goes as a destroyed one's would, and the next awake builds a new
// one where the object then is, at rest, last in the world's list as a fresh body is.
void RigidBody::recycle() {
    if (registered_) scene().physics().remove(this);
    registered_ = false;
    pendingVelocity_ = {};
    velocitySet_ = false;
    pendingAngular_ = 0;
    angularSet_ = false;
    force_ = {};
}

Vec2 RigidBody::velocity() const {
    if (velocitySet_ || !body_) return pendingVelocity_;
    const float s = scene().physics().unitsPerMetre();
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * s, v.y * s};
}

void RigidBody::setVelocity(Vec2 v) {
    pendingVelocity_ = v;
    velocitySet_ = true;
    if (body_) {
        const float s = scene().physics().unitsPerMetre();
        body_->SetLinearVelocity(b2Vec2(v.x / s, v.y / s));
        velocitySet_ = false;
    }
}

float RigidBody::angularVelocity() const {
    if (angularSet_ || !body_) return pendingAngular_;
    return body_->GetAngularVelocity() / kDegToRad;
}

void RigidBody::setAngularVelocity(float d) {
    pendingAngular_ = d;
    angularSet_ = true;
    if (body_) {
        body_->SetAngularVelocity(d * kDegToRad);
        angularSet_ = false;
    }
}

void RigidBody::addForce(Vec2 f) { force_ = force_ + f; }

BoxCollider::~BoxCollider() {
    if (registered_) scene().physics().remove(this);
}

void BoxCollider::awake() {
    registered_ = true;
    scene().physics().add(this);
}

void BoxCollider::recycle() {
    if (registered_) scene().physics().remove(this);
    registered_ = false;
    builtSize_ = {};
}

}  // namespace engine
