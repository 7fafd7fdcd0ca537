/*
 * Turns the object about the vertical axis, while its current orientation's x and z parts feed
 * back into the tilts.
 */
#include "effects/YSpin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void YSpin::start() { pose.capture(gameObject()); }

void YSpin::update() {
    const effects::Quaternion q = pose.current(gameObject());
    currentEulerAngles =
        currentEulerAngles + engine::Vec3(q.x, 1, q.z) * (engine::time().deltaTime * spinSpeed);
    pose.apply(gameObject(), currentEulerAngles);
}
