/*
 * Adds up its own z angle and writes it as the object's rotation each frame.
 */
#include "effects/Spin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Spin::update() {
    currentEulerAngles =
        currentEulerAngles + engine::Vec3(0, 0, 1) * (engine::time().deltaTime * spinSpeed);
    gameObject().setRotation(currentEulerAngles.z);
}
