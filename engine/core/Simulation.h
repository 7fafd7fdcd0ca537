#pragma once
// What the frame loop needs of a scene's physics: a fixed step that reports the contacts begun
// in it. The physics layer builds on core, so core knows its world only through this.
#include <vector>

namespace engine {

class GameObject;

struct Contact {
    GameObject* a;
    GameObject* b;
    bool trigger;
};

class Simulation {
  public:
    virtual ~Simulation() = default;
    // Advances `dt` seconds of game time; returns the contacts that began during the step.
    virtual const std::vector<Contact>& step(float dt) = 0;
};

}  // namespace engine
