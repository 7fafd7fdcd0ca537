#pragma once
// One loaded scene: owns its objects, runs the frame loop's passes in order and keeps the
// timed sequences, the physics world and the main camera.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Simulation.h"
#include "engine/core/Time.h"

namespace engine {

class PhysicsWorld;
class Camera;

// Builds a fresh object tree in a scene and returns its root. "A copy of the template" is a
// call of it; the creation hooks run once the whole tree exists.
using Template = std::function<GameObject&(Scene&)>;

// A template whose trees are reused within a scene. Removing a tree it built does not destroy
// it: at the end of the frame its components go through onDestroy and recycle, leave the
// scene's lists and physics as a destroyed tree's do, and the tree waits out of sight (no search
// finds it). The next call of the template takes the tree back instead of building one: every
// object's local transform and shown state as the build left them, `reset` for what else the
// game changed (colours, values the template set), then the creation and scene-start hooks
// again, in the order a fresh build has. Removing a part of such a tree on its own takes the
// tree out of the pool: it is destroyed when it goes. A game in steady play then builds nothing.
Template pooled(Template build, std::function<void(GameObject&)> reset = {});
// Off, pooled templates build afresh at every call and prepare builds nothing: a run can be
// played both ways to check that reuse changes nothing the game does. On by default.
void setPooling(bool on);

class Scene {
  public:
    // `unitsPerMetre` is the physics unit scale: world units per Box2D metre.
    explicit Scene(std::string name, float unitsPerMetre = 1.f);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // Makes an empty object (shown). During a frame its components' creation hooks run as
    // they are added; inside a build or instantiate, once the build returns.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds the template, places its root at `position` (world) and parents it (keeping that
    // position). Creation hooks run before this returns; scene-start hooks before next frame.
    GameObject& instantiate(const Template& t, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);
    // Builds the template under `parent`, keeping the template root's own position, rotation
    // and scale as local values: the template sets its offset from the parent.
    GameObject& instantiateLocal(const Template& t, GameObject& parent);
    // Marks the object and everything below it; it goes at the end of the frame.
    void remove(GameObject& object);
    // Builds `count` trees of a pooled template ahead and puts them straight in its pool, so the
    // first drops after the scene loads build nothing either (see pooled()).
    void prepare(const Template& pooledTemplate, int count);

    // Shown objects only.
    GameObject* findWithLabel(const std::string& label) const;
    std::vector<GameObject*> findAllWithLabel(const std::string& label) const;
    // The same into a list the caller keeps, for searches made every frame.
    void findAllWithLabel(const std::string& label, std::vector<GameObject*>& out) const;
    GameObject* find(const std::string& name) const;
    GameObject* findAny(const std::string& name) const;  // hidden ones too
    template <class T>
    std::vector<T*> findComponents(bool includeHidden = false) const {
        std::vector<T*> out;
        findComponents(out, includeHidden);
        return out;
    }
    // The same into a list the caller keeps, for searches made every frame.
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeHidden = false) const {
        out.clear();
        for (Component* c : components_)
            if (auto* t = componentCast<T>(c))
                if (!c->removed_ && (includeHidden || c->gameObject().shownInHierarchy()))
                    out.push_back(t);
    }
    template <class T>
    T* findComponent(bool includeHidden = false) const {
        for (Component* c : components_)
            if (auto* t = componentCast<T>(c))
                if (!c->removed_ && (includeHidden || c->gameObject().shownInHierarchy())) return t;
        return nullptr;
    }
    // Whether `c` is still one of this scene's components of class T, shown or hidden, and not
    // marked for removal. Compares addresses only, so a pointer kept from an earlier frame may
    // be asked about safely.
    template <class T>
    bool holds(const T* c) const {
        for (Component* x : components_)
            if (x == c) return !x->removed_ && componentCast<T>(x);
        return false;
    }
    // Counts every object made and every end of frame that took objects away: a caller that
    // keeps objects it looked up by name can tell when to look again.
    uint64_t objectsVersion() const { return objectsVersion_; }
    // Changes whenever a component joins the scene or is marked or taken away, unique across
    // scenes: a caller that keeps a search of components (with hidden ones) knows when to redo
    // it.
    uint64_t componentsStamp() const { return componentsStamp_; }
    // This scene's own number, never given to another scene of the process: a scene made
    // afresh may sit at the address of the one before, so whoever keeps state for "the scene"
    // tells a new one by this.
    uint64_t serial() const { return serial_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The order of the creation and scene-start passes for components of type T (lower first;
    // default 0; ties keep creation order).
    template <class T>
    void setOrder(int order) {
        order_[std::type_index(typeid(T))] = order;
        reorder(std::type_index(typeid(T)), order);
    }

    // --- the frame loop
    // Runs the load pass: creation hooks of everything built so far, then scene-start hooks.
    void begin(const std::function<void(Scene&)>& build = {});
    // Physics steps with their contact notifications, pending starts, every frame hook, then
    // the timed sequences. `dt` is the real frame time in seconds.
    void update(float dt);
    // End-of-frame waits, then removal of marked objects. Call after drawing.
    void endFrame();
    void broadcastApplicationQuit();
    void broadcastFocus(bool focused);

    SequenceRunner& sequences() { return sequences_; }
    // The scene's physics world, made on first use. The physics layer defines this (it builds
    // on core), so callers include engine/physics/PhysicsWorld.h.
    PhysicsWorld& physics();
    Camera* mainCamera = nullptr;
    // Run each frame after the physics steps, before the frame hooks (the interface's touch
    // dispatch goes here, so buttons answer before the game reads its input).
    std::function<void(Scene&)> beforeFrameHooks;
    uint64_t frame() const { return frame_; }

  private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component* c);
    void awaken(Component* c);
    void queueStart(Component* c);  // a woken component shown again before it started
    void reorder(std::type_index type, int order);  // components of `type` already added
    void flushAwake(bool sorted);
    class Batch;
    // Calls `hook` on each component of `list` that has started and is active, of those listed
    // when the pass began: what the hooks add waits for the next pass.
    template <class Hook>
    void runHook(const std::vector<Component*>& list, Hook hook);
    void runPendingStarts();
    void destroyMarked();
    void park(GameObject& root);
    void moveParked(bool dropRemoved);
    static bool wholeTree(const GameObject& o, uint32_t pool);
    void markTree(GameObject& root, uint32_t pool);
    GameObject* takeParked(uint32_t pool);
    friend Template pooled(Template, std::function<void(GameObject&)>);
    int orderOf(const Component* c) const;

    std::string name_;
    float unitsPerMetre_;
    std::unique_ptr<Simulation> physics_;  // a PhysicsWorld once asked for
    SequenceRunner sequences_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Trees of pooled templates waiting to be taken again, each in the order its objects were
    // made.
    std::vector<std::unique_ptr<GameObject>> parked_;
    std::vector<Component*> components_;
    // The components whose class has each frame hook, in the order of components_.
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> frameList_;
    // Scratch lists kept warm so a frame allocates nothing: batches of the creation and
    // scene-start passes (one per nesting level, since hooks may build more objects) and the
    // objects going at the end of a frame.
    std::vector<std::unique_ptr<std::vector<Component*>>> batches_;
    size_t batchDepth_ = 0;
    std::vector<GameObject*> doomed_;
    std::unordered_map<std::type_index, int> order_;
    int buildDepth_ = 0;
    bool preparing_ = false;
    bool anyMarked_ = false;
    bool ended_ = false;
    uint64_t frame_ = 0;
    uint64_t objectsVersion_ = 0;
    uint64_t componentsStamp_ = 0;
    uint64_t serial_ = 0;
    void restamp();
    float fixedAccumulator_ = 0;
};

}  // namespace engine
