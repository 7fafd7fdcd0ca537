#pragma once
// Base of every behaviour. The scene calls the hooks; a component never calls its own.
#include <string>

#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Scene;

class Component {
  public:
    virtual ~Component() = default;

    // Created: once, when the object is first shown in a loaded scene (at once for objects
    // made during a frame, after the whole template tree exists).
    virtual void awake() {}
    // Scene start: once, after every creation hook of the pass, before the object's first frame.
    virtual void start() {}
    virtual void update() {}
    // Once per fixed physics step (0.02 s of game time), before the step.
    virtual void fixedUpdate() {}
    // The other object of a contact that began in the last physics step.
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onApplicationQuit() {}
    virtual void onFocusChanged(bool /*focused*/) {}
    // The object is about to be removed (end of frame) or the scene is ending.
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    bool enabled = true;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Shown in the hierarchy and enabled: the scene calls its frame hooks.
    bool active() const;

    // Starts a timed sequence that belongs to this component's object; its first step runs now.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle& handle);  // clears the handle
    void stopAllSequences();                    // every sequence this component started
    bool isRunning(SequenceHandle handle) const;

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    int order_ = 0;
};

}  // namespace engine
