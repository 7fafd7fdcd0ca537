#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, float unitsPerMetre)
    : name_(std::move(name)), unitsPerMetre_(unitsPerMetre) {}

Scene::~Scene() {
    ended_ = true;
    sequences_.clear();
    for (Component* c : components_)
        if (c->awoken_) c->onDestroy();
    objects_.clear();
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

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->removed_) out.push_back(o.get());
    return out;
}

int Scene::orderOf(const Component* c) const {
    auto it = order_.find(std::type_index(typeid(*c)));
    return it == order_.end() ? 0 : it->second;
}

void Scene::registerComponent(Component* c) {
    c->order_ = orderOf(c);
    components_.push_back(c);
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
    if (list.size() > 32) {
        std::stable_sort(list.begin(), list.end(), less);
        return;
    }
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j)
            std::swap(list[j], list[j - 1]);
}
}  // namespace

void Scene::flushAwake(bool sorted) {
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    while (!pendingAwake_.empty()) {
        Batch scratch(*this);
        std::vector<Component*>& batch = scratch.list();
        batch.swap(pendingAwake_);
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
        batch.swap(pendingStart_);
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
            if (c->awoken_) c->onDestroy();
        }
    }
    for (GameObject* o : doomed) {
        if (o->parent_ && !o->parent_->removed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    auto isRemoved = [](Component* c) { return c->removed_; };
    for (auto* list : {&components_, &updateList_, &fixedUpdateList_})
        list->erase(std::remove_if(list->begin(), list->end(), isRemoved), list->end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isRemoved),
                        pendingStart_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->removed_; }),
                   objects_.end());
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
