#include "play/PondSplash.h"

#include "engine/core/GameObject.h"

void PondSplash::update() {
    const engine::Vec3 p = gameObject().position();
    if (p.y > waterLine) return;
    const engine::Vec3 entry(p.x, waterLine, 0);
    if (splash) scene().instantiate(splash, entry);
    scene().remove(gameObject());
}
