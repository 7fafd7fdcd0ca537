/*
 * Maps between world units, where y grows upwards, and screen pixels, where y grows downwards,
 * around the centre of the camera's viewport.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::awake() {
    // The first camera to wake stays the main one.
    if (!scene().mainCamera) scene().mainCamera = this;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
    // The viewport's y counts from the bottom: y 0 and h 0.25 on an 800-pixel screen give a top of
    // 600.
    return {viewport.x * w, (1.f - viewport.y - viewport.h) * h, viewport.w * w, viewport.h * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.f;
}

Vec3 Camera::screenToWorld(Vec2 s) const {
    const Rect r = pixelRect();
    const float ppu = pixelsPerUnit();
    const Vec3 c = gameObject().position();
    return {c.x + (s.x - (r.x + r.w / 2)) / ppu, c.y - (s.y - (r.y + r.h / 2)) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
    const Rect r = pixelRect();
    const float ppu = pixelsPerUnit();
    const Vec3 c = gameObject().position();
    return {r.x + r.w / 2 + (w.x - c.x) * ppu, r.y + r.h / 2 - (w.y - c.y) * ppu};
}

}  // namespace engine
