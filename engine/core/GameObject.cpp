/*
 * Keeps the object tree: parent links, a cached shown state, and local transforms that become
 * world values by climbing to the root. Showing or re-parenting first brings the cached state up
 * to date down the subtree, then has the scene wake or start components that were waiting. Child
 * links are plain pointers, since the scene owns the objects, while each object owns its
 * components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"

namespace engine {
namespace {
Vec2 rotated(Vec2 v, float degrees) {
    if (degrees == 0.f) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}
GameObject::~GameObject() = default;

void GameObject::refreshShown() {
    const bool now = shown_ && (!parent_ || parent_->shownInHierarchy_);
    // Children depend only on this result and their own flag, so an unchanged result ends the walk
    // here.
    if (now == shownInHierarchy_) return;
    shownInHierarchy_ = now;
    for (GameObject* child : children_) child->refreshShown();
}

void GameObject::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    refreshShown();
    if (shown && shownInHierarchy()) onHierarchyShown();
}

void GameObject::onHierarchyShown() {
    for (auto& c : components_) {
        if (!c->awoken_) scene_->awaken(c.get());
        else if (!c->started_) scene_->queueStart(c.get());
    }
    for (GameObject* child : children_)
        if (child->shown_) child->onHierarchyShown();
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec2 v = rotated({local.x * localScale.x, local.y * localScale.y}, localRotation);
    Vec3 p(v.x + localPosition.x, v.y + localPosition.y, local.z + localPosition.z);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse: parents first, then offset, rotation and scale. With
    // offset 10 and scale 2, local 3 maps to 16, and (16 - 10) / 2 gives 3 back.
    Vec3 q = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec2 v = rotated({q.x - localPosition.x, q.y - localPosition.y}, -localRotation);
    const float sx = localScale.x == 0.f ? 1.f : localScale.x;
    const float sy = localScale.y == 0.f ? 1.f : localScale.y;
    return {v.x / sx, v.y / sy, q.z - localPosition.z};
}

Vec2 GameObject::lossyScale() const {
    Vec2 s = localScale;
    if (parent_) {
        Vec2 p = parent_->lossyScale();
        s = {s.x * p.x, s.y * p.y};
    }
    return s;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Read before relinking, since these are worked out through the old parent chain.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec2 worldScale = lossyScale();
    const bool wasShown = shownInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshShown();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent_) {
            Vec2 p = parent_->lossyScale();
            // World scale 6 under a parent scale of 3 becomes 2; a zero parent scale cannot be
            // divided out, so the world value is kept.
            localScale = {p.x == 0.f ? worldScale.x : worldScale.x / p.x,
                          p.y == 0.f ? worldScale.y : worldScale.y / p.y};
        } else {
            localScale = worldScale;
        }
    }
    if (!wasShown && shownInHierarchy()) onHierarchyShown();
}

GameObject* GameObject::findChild(const std::string& n) const {
    for (GameObject* c : children_)
        if (c->name == n) return c;
    return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    // Stored before registering, because registering may run awake() at once, and a lookup from
    // there must find this component.
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
}

}  // namespace engine
