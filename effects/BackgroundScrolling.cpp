/*
 * Steps the world position by frame time but tests local x, so travel is measured from the parent.
 */
#include "effects/BackgroundScrolling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void BackgroundScrolling::update() {
    engine::GameObject& o = gameObject();
    const float step = moveSpeed * engine::time().deltaTime;
    o.setPosition(o.position() + engine::Vec3(step, -step, 0));
    if (o.localPosition.x > 2 * distanceBeforeTile) o.localPosition = engine::Vec3(0, 0, 0);
}
