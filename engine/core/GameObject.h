#pragma once
// A scene object: name, one label, shown or hidden, a transform with a parent link, and the
// components it owns. Objects are made and owned by their scene.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string label;  // "" when untagged

    Scene& scene() const { return *scene_; }

    // Shown/hidden. Showing an object whose components never ran their creation hooks runs
    // them now; their scene-start hooks follow before the next frame.
    bool shownSelf() const { return shown_; }
    // Kept up to date as this object or one above it is shown, hidden or re-parented.
    bool shownInHierarchy() const { return shownInHierarchy_; }
    void setShown(bool shown);

    // --- transform (z is kept but orders nothing; rotation is degrees about z, ccw)
    Vec3 localPosition;
    float localRotation = 0;
    Vec2 localScale{1, 1};

    // Defined here: they run for every moving object several times a frame, most of them roots.
    Vec3 position() const {  // world
        return parent_ ? parent_->transformPoint(localPosition) : localPosition;
    }
    void setPosition(Vec3 world) {
        localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
    }
    void setPosition(float x, float y) { setPosition(Vec3(x, y, position().z)); }
    float rotation() const {  // world, degrees
        return localRotation + (parent_ ? parent_->rotation() : 0.f);
    }
    void setRotation(float worldDegrees) {
        localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
    }
    Vec2 lossyScale() const;
    void rotate(float degrees) { localRotation += degrees; }
    // Local point -> world point, through every parent.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents (nullptr = scene root). With keepWorld the object stays where it is on screen.
    void setParent(GameObject* parent, bool keepWorld = true);
    // Room for `n` children, for an object that takes drops in play without growing its list.
    void reserveChildren(size_t n) { children_.reserve(n); }
    GameObject* findChild(const std::string& name) const;  // direct children, by name
    std::string path() const;                              // names from the root joined by "/"

    // --- components
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->hooks_ = detail::hooksOf<T>();
        c->typeNumber_ = detail::componentTypeNumber<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    // On this object or below it; hidden children only when includeHidden.
    template <class T>
    T* getComponentInChildren(bool includeHidden = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (GameObject* child : children_) {
            if (!includeHidden && !child->shownSelf()) continue;
            if (auto* t = child->getComponentInChildren<T>(includeHidden)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool markedForRemoval() const { return removed_; }

  private:
    friend class Scene;
    // How the template left an object of a pooled tree, put back when the tree is taken again.
    struct Built {
        Vec3 localPosition;
        float localRotation;
        Vec2 localScale;
        bool shown;
    };
    void attach(std::unique_ptr<Component> c);
    void onHierarchyShown();
    void refreshShown();  // this object's cached state and, when it changed, its children's

    Scene* scene_;
    bool shown_ = true;
    bool shownInHierarchy_ = true;
    bool removed_ = false;
    // Set on every object of a tree built by a pooled template (see engine::pooled).
    uint32_t pool_ = 0;
    bool poolRoot_ = false;  // the tree's root; cleared when the tree lost a part
    bool parking_ = false;   // going back to the pool at this end of frame
    std::unique_ptr<Built> built_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
