#include "effects/TilingPanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"

namespace {
// The sprite's own width in world units, before any scale.
float unscaledWidth(const engine::SpriteRenderer& r) {
    if (r.size.x != 0 && r.size.y != 0) return r.size.x;
    if (r.sprite && r.pixelsPerUnit > 0) return r.sprite->size.x / r.pixelsPerUnit;
    return 0;
}
}  // namespace

void TilingPanner::start() {
    engine::GameObject& o = gameObject();
    centerSpriteRend = o.getComponent<engine::SpriteRenderer>();
    if (!centerSpriteRend) return;  // nothing to tile
    originalSize = o.localScale;
    o.localScale = {1, 1};
    spriteWidth = unscaledWidth(*centerSpriteRend);

    leftGameObject = &makeCopy("Left Tile", -spriteWidth);
    leftSpriteRend = leftGameObject->getComponent<engine::SpriteRenderer>();
    rightGameObject = &makeCopy("Right Tile", spriteWidth);
    rightSpriteRend = rightGameObject->getComponent<engine::SpriteRenderer>();

    o.localScale = originalSize;  // the copies scale with it and stay edge to edge
    originalLocation = o.position().x;
    panLocation = rightGameObject->position().x;
}

engine::GameObject& TilingPanner::makeCopy(const char* name, float offset) {
    engine::GameObject& o = gameObject();
    engine::GameObject& copy = scene().createObject(o.name + " " + name);
    auto& rend = copy.addComponent<engine::SpriteRenderer>();
    rend.sprite = centerSpriteRend->sprite;
    rend.sortingLayer = centerSpriteRend->sortingLayer;
    // Our renderers carry the sprite's world size themselves; without it the copy would not
    // be the same picture.
    rend.size = centerSpriteRend->size;
    rend.pixelsPerUnit = centerSpriteRend->pixelsPerUnit;
    copy.setPosition(o.position() + engine::Vec3(offset, 0, 0));
    copy.setParent(&o, true);
    copy.localScale = {1, 1};
    return copy;
}

void TilingPanner::update() {
    if (!rightGameObject) return;
    engine::GameObject& o = gameObject();
    engine::Vec3 p = o.position() + engine::Vec3(panSpeed * engine::time().deltaTime, 0, 0);
    if (p.x > panLocation) p.x = originalLocation;
    if (p.x < -panLocation) p.x = originalLocation;
    o.setPosition(p);
}
