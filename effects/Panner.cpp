/*
 * Moves the object along x and wraps it at twice the right edge's world x: with the edge at 5,
 * passing 10 puts it at -10.
 */
#include "effects/Panner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

void Panner::update() {
    engine::GameObject& o = gameObject();
    o.setPosition(o.position() + engine::Vec3(panSpeed * engine::time().deltaTime, 0, 0));

    const engine::Camera* camera = scene().mainCamera;
    if (!camera) return;
    screenWidth = camera->screenToWorld({camera->pixelWidth(), 0}).x;

    engine::Vec3 p = o.position();
    if (p.x > 2 * screenWidth) {
        p.x = -2 * screenWidth;
        o.setPosition(p);
    }
    // The strict comparison keeps an object just placed at this limit from being sent straight
    // back.
    if (p.x < -2 * screenWidth) {
        p.x = 2 * screenWidth;
        o.setPosition(p);
    }
}
