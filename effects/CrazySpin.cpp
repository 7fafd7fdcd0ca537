/*
 * Each frame turns the object about the vertical axis and adds tilt in proportion to its current
 * orientation's x part.
 */
#include "effects/CrazySpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void CrazySpin::start() { pose.capture(gameObject()); }

void CrazySpin::update() {
    const effects::Quaternion q = pose.current(gameObject());
    currentEulerAngles =
        currentEulerAngles + engine::Vec3(q.x, 1, 0) * (engine::time().deltaTime * spinSpeed);
    pose.apply(gameObject(), currentEulerAngles);
}
