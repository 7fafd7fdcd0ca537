#pragma once
// A component whose hooks are given as functions: scene glue too small for a class of its own.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class Behaviour : public Component {
  public:
    std::function<void()> onStart, onUpdate;
    void start() override {
        if (onStart) onStart();
    }
    void update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace engine
