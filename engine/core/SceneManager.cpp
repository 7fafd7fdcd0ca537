/*
 * Keeps scene definitions by name; load only records a known name, and applyPending later swaps
 * the scene.
 */
#include "engine/core/SceneManager.h"

namespace engine {

void SceneManager::add(const std::string& name, SceneDefinition def) {
    defs_[name] = std::move(def);
}

bool SceneManager::load(const std::string& name) {
    if (!has(name)) return false;
    // The last request before applyPending wins.
    pending_ = name;
    return true;
}

bool SceneManager::applyPending() {
    if (pending_.empty()) return false;
    const std::string name = std::move(pending_);
    // Emptied before begin runs, so a load requested while the new scene builds stays pending for
    // the next call.
    pending_.clear();
    const SceneDefinition& def = defs_.at(name);
    current_.reset();  // the old scene ends before the new one is built
    current_ = std::make_unique<Scene>(name, def.unitsPerMetre);
    current_->beforeFrameHooks = beforeFrameHooks;
    current_->begin(def.build);
    return true;
}

}  // namespace engine
