#pragma once
// Scenes by name. Loading is deferred to the end of the frame, as a button handler that loads
// a scene must still finish its own frame in the old one.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

struct SceneDefinition {
    float unitsPerMetre = 1;
    std::function<void(Scene&)> build;
};

class SceneManager {
  public:
    void add(const std::string& name, SceneDefinition def);
    bool has(const std::string& name) const { return defs_.count(name) != 0; }
    // Asks for `name` to replace the current scene after this frame. False if unknown.
    bool load(const std::string& name);
    // Replaces the current scene now if a load is pending (call between frames).
    // Returns true when a new scene started.
    bool applyPending();
    Scene* current() const { return current_.get(); }
    void unload() { current_.reset(); }
    // Given to every scene this manager starts, before it is built (the runtime sets the
    // interface's touch dispatch here).
    std::function<void(Scene&)> beforeFrameHooks;

  private:
    std::map<std::string, SceneDefinition> defs_;
    std::unique_ptr<Scene> current_;
    std::string pending_;
};

SceneManager& scenes();  // the current run's (see engine/runtime/Runtime.h)

}  // namespace engine
