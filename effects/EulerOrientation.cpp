/*
 * Turns three angles into what a flat object can show, and back into a quaternion. The x and y
 * tilts are remembered here, while z is read from the object, so turns made elsewhere count.
 */
#include "effects/EulerOrientation.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace effects {

namespace {
constexpr float kHalfDegree = 3.14159265358979f / 360.f;
constexpr float kDegree = 3.14159265358979f / 180.f;
}  // namespace

Quaternion fromEuler(engine::Vec3 d) {
    const float cx = std::cos(d.x * kHalfDegree), sx = std::sin(d.x * kHalfDegree);
    const float cy = std::cos(d.y * kHalfDegree), sy = std::sin(d.y * kHalfDegree);
    const float cz = std::cos(d.z * kHalfDegree), sz = std::sin(d.z * kHalfDegree);
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

void EulerOrientation::capture(const engine::GameObject& object) {
    baseScale = object.localScale;
    captured = true;
}

void EulerOrientation::apply(engine::GameObject& object, engine::Vec3 degrees) {
    // Capturing again after a tilt would take the narrowed scale as the base.
    if (!captured) capture(object);
    applied = degrees;
    object.setRotation(degrees.z);
    // A y of 60 halves the width; 180 gives the full width negated, the mirrored back.
    object.localScale = {baseScale.x * std::cos(degrees.y * kDegree),
                         baseScale.y * std::cos(degrees.x * kDegree)};
}

Quaternion EulerOrientation::current(const engine::GameObject& object) const {
    return fromEuler({applied.x, applied.y, object.rotation()});
}

}  // namespace effects
