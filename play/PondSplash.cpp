/*
 * Once its object has sunk to the water line, leaves a splash there, reusing a hidden one if it
 * can, and removes the object from the scene.
 */
#include "play/PondSplash.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void PondSplash::update() {
    const engine::Vec3 p = gameObject().position();
    if (p.y > waterLine) return;
    // Uses the line's own height, since a fast drop may already be below it.
    const engine::Vec3 entry(p.x, waterLine, 0);
    if (spare && !spare->empty()) {
        engine::GameObject& again = *spare->back();
        spare->pop_back();
        again.setPosition(entry);
        again.setShown(true);
        if (auto* anim = again.getComponent<engine::Animator>()) anim->play(anim->current());
    } else if (splash) {
        scene().instantiate(splash, entry);
    }
    scene().remove(gameObject());
}
