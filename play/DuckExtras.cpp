/*
 * Dresses an object in the equipped skin once at start, and keeps a reflection under the duck by
 * copying its x every frame.
 */
#include "play/DuckExtras.h"

#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

void SetDuckSkin::start() {
    spriteRenderer = gameObject().getComponent<engine::SpriteRenderer>();
    // If any link is missing, the renderer keeps the picture it has.
    if (spriteRenderer && inventory && inventory->equippedDuckSkin &&
        inventory->equippedDuckSkin->sprite)
        spriteRenderer->sprite = inventory->equippedDuckSkin->sprite;
}

void DuckReflection::update() {
    if (!duck) return;
    const engine::Vec3 p = gameObject().position();
    gameObject().setPosition(engine::Vec3(duck->position().x, p.y, p.z));
}
