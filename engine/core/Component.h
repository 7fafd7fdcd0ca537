#pragma once
// Base of every behaviour. The scene calls the hooks; a component never calls its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Scene;

class Component {
  public:
    virtual ~Component() = default;

    // Created: once, when the object is first shown in a loaded scene (at once for objects
    // made during a frame, after the whole template tree exists). A tree taken back from its
    // template's pool is woken and started again, after recycle().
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
    // After onDestroy, for an object whose tree goes back to its template's pool instead of
    // being destroyed: let go of what the frames built up (a physics body, a clip's place,
    // links looked up in start, counters), so the tree can come back as a fresh build. What the
    // template itself set stays; the template's reset puts back any of that the game changed.
    virtual void recycle() {}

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
    template <class T>
    friend T* componentCast(Component* c);
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool builtEnabled_ = true;  // in a pooled tree: `enabled` as the template left it
    uint8_t hooks_ = 0;         // which frame hooks its class overrides (Hook bits)
    int order_ = 0;
    int typeNumber_ = -1;  // dense number of its class, for componentCast
};

namespace detail {
// The frame hooks the scene keeps lists for.
enum Hook : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2 };

// A class overrides a hook when taking the hook's address through it names a member of some
// class other than Component (its own or a base between).
template <class T>
constexpr uint8_t hooksOf() {
    uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kUpdateHook;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kFixedUpdateHook;
    return h;
}

// Every component class gets a small number on its first instance, so a cast can look its
// answer up by number instead of asking the run-time type machinery each time.
int nextComponentTypeNumber();
template <class T>
int componentTypeNumber() {
    static const int number = nextComponentTypeNumber();
    return number;
}

// For a target class T, the offset from the Component part of an object of each numbered class
// to its T part, or kNoCast when it is no T. The layout of a complete object is fixed by its
// class, so the answer of the first dynamic_cast holds for every later object of that class.
// Scenes run on one thread; so do these tables.
inline constexpr std::ptrdiff_t kNoCast = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr size_t kCastTableRoom = 256;  // the game has about a hundred component classes
// A fixed table, zero until a class is first met: a cast first asked late in a run (a gem's first
// look for its spawner in the second game) takes no memory mid-frame. An entry holds the offset
// plus one, so zero stays "not asked yet" (an offset is a multiple of a pointer's alignment).
template <class T>
std::ptrdiff_t* castTable() {
    static std::ptrdiff_t table[kCastTableRoom];
    return table;
}
}  // namespace detail

// dynamic_cast<T*>(c), answered from a table after the first object of each class.
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const auto number = static_cast<size_t>(c->typeNumber_);
        if (c->typeNumber_ < 0 || number >= detail::kCastTableRoom) return dynamic_cast<T*>(c);
        std::ptrdiff_t& entry = detail::castTable<T>()[number];
        if (entry == 0) {
            T* t = dynamic_cast<T*>(c);
            entry =
                t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) + 1 : detail::kNoCast;
        }
        if (entry == detail::kNoCast) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (entry - 1));
    }
}
template <class T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
