#pragma once
// Three-axis orientations for the spinners on a flat engine. The turn about the view axis is
// the object's rotation; a turn about the vertical (or horizontal) axis shows as the sprite
// narrowing to its edge and coming back mirrored, through the object's x (or y) scale.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace effects {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

// Euler angles in degrees, applied about z, then x, then y.
Quaternion fromEuler(engine::Vec3 degrees);

// Poses a spinner's object: its world rotation and its scale as the turned view of baseScale.
class EulerOrientation {
  public:
    // Takes the object's scale from the scene as the untilted one.
    void capture(const engine::GameObject& object);
    void apply(engine::GameObject& object, engine::Vec3 degrees);
    // The object's current world orientation: the tilts last applied, its rotation as it is.
    Quaternion current(const engine::GameObject& object) const;

  private:
    engine::Vec2 baseScale{1, 1};
    engine::Vec3 applied;
    bool captured = false;
};

}  // namespace effects
