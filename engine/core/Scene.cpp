#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/InsertionSort.h"

namespace engine {
namespace {
std::atomic<bool> g_pooling{true};
}

Scene::Scene(std::string name, float unitsPerMetre)
    : name_(std::move(name)), unitsPerMetre_(unitsPerMetre) {
    static std::atomic<uint64_t> serials{0};
    serial_ = ++serials;
    // Room for what a frame of play queues, contacts and nested builds included, so a fresh
    // scene's first drops and hits do not grow these lists in a frame. Pooled templates reserve
    // more as they are prepared.
    constexpr size_t kRoom = 64;
    pendingAwake_.reserve(kRoom);
    pendingStart_.reserve(kRoom);
    frameList_.reserve(kRoom);
    doomed_.reserve(kRoom);
    for (int depth = 0; depth < 4; ++depth) {
        batches_.push_back(std::make_unique<std::vector<Component*>>());
        batches_.back()->reserve(kRoom);
    }
}

Scene::~Scene() {
    ended_ = true;
    sequences_.clear();
    for (Component* c : components_)
        if (c->awoken_) c->onDestroy();
    objects_.clear();
    parked_.clear();  // recycled already: nothing of theirs is left in the lists or the physics
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    ++objectsVersion_;
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) o.setParent(parent, false);
    return o;
}

GameObject& Scene::instantiate(const Template& t, Vec3 position, float rotation,
                               GameObject* parent) {
    ++buildDepth_;
    GameObject& root = t(*this);
    root.setPosition(position);
    root.setRotation(rotation);
    if (parent) root.setParent(parent, true);
    --buildDepth_;
    if (buildDepth_ == 0) flushAwake(false);
    return root;
}

GameObject& Scene::instantiateLocal(const Template& t, GameObject& parent) {
    ++buildDepth_;
    GameObject& root = t(*this);
    root.setParent(&parent, false);
    --buildDepth_;
    if (buildDepth_ == 0) flushAwake(false);
    return root;
}

void Scene::remove(GameObject& object) {
    if (object.removed_) return;
    // A part of a pooled tree going on its own (not with its root): what is left is no longer
    // what the template builds, so the tree will be destroyed rather than pooled.
    if (object.pool_ && !object.poolRoot_) {
        for (GameObject* up = object.parent_; up; up = up->parent_) {
            if (up->removed_) break;  // the part goes with the tree above it
            if (up->poolRoot_) {
                up->poolRoot_ = false;
                break;
            }
        }
    }
    object.removed_ = true;
    anyMarked_ = true;
    for (GameObject* child : object.children_) remove(*child);
}

GameObject* Scene::findWithLabel(const std::string& label) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->label == label && o->shownInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithLabel(const std::string& label) const {
    std::vector<GameObject*> out;
    findAllWithLabel(label, out);
    return out;
}

void Scene::findAllWithLabel(const std::string& label, std::vector<GameObject*>& out) const {
    out.clear();
    for (auto& o : objects_)
        if (!o->removed_ && o->label == label && o->shownInHierarchy()) out.push_back(o.get());
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->name == name && o->shownInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->removed_ && o->name == name) return o.get();
    return nullptr;
}

int Scene::orderOf(const Component* c) const {
    auto it = order_.find(std::type_index(typeid(*c)));
    return it == order_.end() ? 0 : it->second;
}

void Scene::restamp() {
    static std::atomic<uint64_t> stamps{0};  // unique over every scene of the process
    componentsStamp_ = ++stamps;
}

void Scene::registerComponent(Component* c) {
    c->order_ = orderOf(c);
    components_.push_back(c);
    restamp();
    if (c->hooks_ & detail::kUpdateHook) updateList_.push_back(c);
    if (c->hooks_ & detail::kFixedUpdateHook) fixedUpdateList_.push_back(c);
    if (!c->owner_->shownInHierarchy()) return;  // wakes when first shown
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
    } else {
        awaken(c);
    }
}

void Scene::awaken(Component* c) {
    if (c->awoken_ || c->removed_) return;
    if (buildDepth_ > 0) {
        if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end())
            pendingAwake_.push_back(c);
        return;
    }
    c->awoken_ = true;
    c->awake();
    pendingStart_.push_back(c);
}

void Scene::reorder(std::type_index type, int order) {
    for (Component* c : components_)
        if (std::type_index(typeid(*c)) == type) c->order_ = order;
}

void Scene::queueStart(Component* c) {
    if (c->started_ || c->removed_) return;
    if (std::find(pendingStart_.begin(), pendingStart_.end(), c) == pendingStart_.end())
        pendingStart_.push_back(c);
}

// One nesting level's scratch list, taken from the scene's and handed back empty.
class Scene::Batch {
  public:
    explicit Batch(Scene& s) : scene_(s) {
        if (s.batchDepth_ == s.batches_.size())
            s.batches_.push_back(std::make_unique<std::vector<Component*>>());
        list_ = s.batches_[s.batchDepth_++].get();
    }
    ~Batch() {
        list_->clear();
        --scene_.batchDepth_;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    std::vector<Component*>& list() { return *list_; }

  private:
    Scene& scene_;
    std::vector<Component*>* list_;
};

namespace {
// Lower order first, ties in the order they came. The batches of play are a handful of
// components, sorted in place; std::stable_sort, which takes a heap buffer, is left to the
// large batches of a scene's load.
template <class Less>
void sortStable(std::vector<Component*>& list, Less less) {
    if (list.size() > 32) std::stable_sort(list.begin(), list.end(), less);
    else insertionSort(list.begin(), list.end(), less);
}
}  // namespace

void Scene::flushAwake(bool sorted) {
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    while (!pendingAwake_.empty()) {
        Batch scratch(*this);
        std::vector<Component*>& batch = scratch.list();
        // Copied, not swapped: each list keeps its own room (a swap would hand the room the
        // scene reserved to the batch and leave the pending list to grow again).
        batch.assign(pendingAwake_.begin(), pendingAwake_.end());
        pendingAwake_.clear();
        if (sorted) sortStable(batch, byOrder);
        for (Component* c : batch)
            if (c->owner_->shownInHierarchy()) awaken(c);
    }
}

void Scene::runPendingStarts() {
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    while (!pendingStart_.empty()) {
        Batch scratch(*this);
        std::vector<Component*>& batch = scratch.list();
        batch.assign(pendingStart_.begin(), pendingStart_.end());
        pendingStart_.clear();
        sortStable(batch, byOrder);
        for (Component* c : batch) {
            if (c->started_ || c->removed_) continue;
            // Hidden since it woke (another component hid it first): it starts when shown.
            if (!c->owner_->shownInHierarchy()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

template <class Hook>
void Scene::runHook(const std::vector<Component*>& list, Hook hook) {
    // The lists only grow during a frame (removal waits for its end), so the first `n` entries
    // are the pass's; the list is indexed afresh each time, since a hook may make it grow.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled && !c->removed_ && c->owner_->shownInHierarchy_) hook(c);
    }
}

void Scene::begin(const std::function<void(Scene&)>& build) {
    Time& t = time();
    t.time = 0;
    t.unscaledTime = 0;
    ++buildDepth_;
    if (build) build(*this);
    --buildDepth_;
    flushAwake(true);
    runPendingStarts();
}

void Scene::update(float dt) {
    Time& t = time();
    ++frame_;
    t.frameCount = frame_;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    sequences_.beginFrame(t.time, frame_);

    runPendingStarts();

    // Fixed steps of game time; a long hitch runs at most a few, so the game slows rather
    // than spiralling.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f && steps < 8) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        runHook(fixedUpdateList_, [](Component* c) { c->fixedUpdate(); });
        // No world yet means no bodies, so there is nothing to step.
        static const std::vector<Contact> kNone;
        for (const Contact& contact : physics_ ? physics_->step(Time::fixedDeltaTime) : kNone) {
            for (int side = 0; side < 2; ++side) {
                GameObject* self = side == 0 ? contact.a : contact.b;
                GameObject* other = side == 0 ? contact.b : contact.a;
                if (self->removed_ || other->removed_) continue;
                frameList_.clear();
                for (auto& c : self->components_) frameList_.push_back(c.get());
                for (Component* c : frameList_) {
                    if (!c->started_ || !c->active()) continue;
                    if (contact.trigger) c->onTriggerEnter(*other);
                    else c->onCollisionEnter(*other);
                }
            }
        }
    }
    if (steps == 8) fixedAccumulator_ = 0;

    runPendingStarts();
    if (beforeFrameHooks) beforeFrameHooks(*this);
    runHook(updateList_, [](Component* c) { c->update(); });

    sequences_.tick(t.time, frame_);
}

void Scene::endFrame() {
    sequences_.endOfFrame(frame_);
    if (anyMarked_) destroyMarked();
}

namespace {
bool inTree(const GameObject& o, const GameObject& root) {
    for (const GameObject* up = &o; up; up = up->parent())
        if (up == &root) return true;
    return false;
}
}  // namespace

bool Scene::wholeTree(const GameObject& o, uint32_t pool) {
    if (o.pool_ != pool || !o.built_) return false;
    for (const GameObject* c : o.children_)
        if (!wholeTree(*c, pool)) return false;
    return true;
}

void Scene::markTree(GameObject& root, uint32_t pool) {
    root.pool_ = pool;
    root.poolRoot_ = root.parent_ == nullptr;  // the template's root (its parts hang below it)
    root.built_ = std::make_unique<GameObject::Built>(
        GameObject::Built{root.localPosition, root.localRotation, root.localScale, root.shown_});
    for (GameObject* c : root.children_) markTree(*c, pool);
}

void Scene::park(GameObject& root) {
    root.parking_ = true;
    for (auto& c : root.components_) {
        if (c->awoken_) c->recycle();
        c->awoken_ = false;
        c->started_ = false;
    }
    for (GameObject* child : root.children_) park(*child);
}

void Scene::destroyMarked() {
    anyMarked_ = false;
    ++objectsVersion_;
    std::vector<GameObject*>& doomed = doomed_;
    doomed.clear();
    for (auto& o : objects_)
        if (o->removed_) doomed.push_back(o.get());
    for (GameObject* o : doomed) {
        sequences_.cancelOwnedBy(o);
        for (auto& c : o->components_) {
            c->removed_ = true;
            restamp();
            if (c->awoken_) c->onDestroy();
        }
    }
    bool anyParked = false;
    for (GameObject* o : doomed) {
        if (!o->poolRoot_) continue;
        // Something was hung below it since it was built: it is no longer the template's tree.
        if (!wholeTree(*o, o->pool_)) {
            o->poolRoot_ = false;
            continue;
        }
        park(*o);
        anyParked = true;
    }
    for (GameObject* o : doomed) {
        if (o->parent_ && !o->parent_->removed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
        if (o->parking_ && o->poolRoot_) o->parent_ = nullptr;  // waits as a root of its own
    }
    auto isRemoved = [](Component* c) { return c->removed_; };
    for (auto* list : {&components_, &updateList_, &fixedUpdateList_})
        list->erase(std::remove_if(list->begin(), list->end(), isRemoved), list->end());
    restamp();
    std::erase_if(pendingStart_, isRemoved);
    std::erase_if(pendingAwake_, isRemoved);
    if (anyParked) {
        moveParked(true);
        return;
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
}

// Kept objects stay in order; parked ones move out of every search, in the order they were made;
// with `dropRemoved` the rest of the removed ones are destroyed.
void Scene::moveParked(bool dropRemoved) {
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        std::unique_ptr<GameObject>& o = objects_[i];
        if (o->parking_) {
            o->parking_ = false;
            o->removed_ = false;
            if (o->poolRoot_) {
                o->shown_ = false;
                o->refreshShown();
            }
            parked_.push_back(std::move(o));
        } else if (!dropRemoved || !o->removed_) {
            if (kept != i) objects_[kept] = std::move(o);
            ++kept;
        }
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
}

void Scene::prepare(const Template& t, int count) {
    if (!g_pooling) return;
    for (int i = 0; i < count; ++i) {
        ++buildDepth_;
        preparing_ = true;  // a new tree each time, not the one parked a moment ago
        GameObject& root = t(*this);
        preparing_ = false;
        --buildDepth_;
        if (!root.poolRoot_ || !wholeTree(root, root.pool_)) {
            // Not a pooled template's: nothing to keep it for, and nothing of it wakes (its
            // components would otherwise wait to wake after the tree is gone).
            remove(root);
            std::erase_if(pendingAwake_, [](Component* c) { return c->owner_->removed_; });
            continue;
        }
        // Straight to the pool, never woken: out of the lists and of every search.
        park(root);
        for (auto& o : objects_)
            if (o->parking_)
                for (auto& c : o->components_) c->removed_ = true;
        auto isRemoved = [](Component* c) { return c->removed_; };
        for (auto* list : {&components_, &updateList_, &fixedUpdateList_, &pendingAwake_})
            list->erase(std::remove_if(list->begin(), list->end(), isRemoved), list->end());
        restamp();
        moveParked(false);
        ++objectsVersion_;
    }
    // Room in the scene's lists for every tree built ahead in play at once, so taking them does
    // not grow the lists in a frame either.
    size_t parts = 0;
    for (auto& o : parked_) parts += o->components_.size();
    for (auto* list : {&components_, &updateList_, &fixedUpdateList_})
        list->reserve(list->size() + parts);
    pendingAwake_.reserve(parts);
    pendingStart_.reserve(parts);
    objects_.reserve(objects_.size() + parked_.size());
    doomed_.reserve(parked_.size());
}

GameObject* Scene::takeParked(uint32_t pool) {
    if (preparing_) return nullptr;
    GameObject* root = nullptr;
    for (auto it = parked_.rbegin(); it != parked_.rend() && !root; ++it)
        if ((*it)->pool_ == pool && (*it)->poolRoot_) root = it->get();
    if (!root) return nullptr;
    ++objectsVersion_;
    const size_t first = objects_.size();
    size_t left = 0;
    for (size_t i = 0; i < parked_.size(); ++i) {
        if (inTree(*parked_[i], *root)) {
            objects_.push_back(std::move(parked_[i]));
        } else {
            if (left != i) parked_[left] = std::move(parked_[i]);
            ++left;
        }
    }
    parked_.erase(parked_.begin() + static_cast<std::ptrdiff_t>(left), parked_.end());
    for (size_t i = first; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        o.removed_ = false;
        o.localPosition = o.built_->localPosition;
        o.localRotation = o.built_->localRotation;
        o.localScale = o.built_->localScale;
        o.shown_ = o.built_->shown;
    }
    // Shown states from the root down, as a fresh build has them before it is placed.
    root->shownInHierarchy_ = !root->shown_;
    root->refreshShown();
    for (size_t i = first; i < objects_.size(); ++i)
        for (auto& c : objects_[i]->components_) {
            c->removed_ = false;
            c->enabled = c->builtEnabled_;
            registerComponent(c.get());
        }
    return root;
}

void setPooling(bool on) { g_pooling = on; }

Template pooled(Template build, std::function<void(GameObject&)> reset) {
    static std::atomic<uint32_t> next{0};
    const uint32_t pool = ++next;
    return [pool, build = std::move(build), reset = std::move(reset)](Scene& s) -> GameObject& {
        if (!g_pooling) return build(s);
        if (GameObject* again = s.takeParked(pool)) {
            if (reset) reset(*again);
            return *again;
        }
        GameObject& root = build(s);
        s.markTree(root, pool);
        return root;
    };
}

void Scene::broadcastApplicationQuit() {
    frameList_.assign(components_.begin(), components_.end());
    for (Component* c : frameList_)
        if (c->awoken_ && c->active()) c->onApplicationQuit();
}

void Scene::broadcastFocus(bool focused) {
    frameList_.assign(components_.begin(), components_.end());
    for (Component* c : frameList_)
        if (c->started_ && c->active()) c->onFocusChanged(focused);
}

}  // namespace engine
