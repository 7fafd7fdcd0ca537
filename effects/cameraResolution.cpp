/*
 * Computes a centred viewport when created, and again once the screen's size differs from the one
 * last fitted.
 */
#include "effects/cameraResolution.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {
constexpr float kPortraitAspect = 0.5625f;  // 9 / 16
}

void cameraResolution::awake() { fit(); }

void cameraResolution::update() {
    const engine::Screen& screen = engine::screen();
    if (screen.width != fittedWidth_ || screen.height != fittedHeight_) fit();
}

void cameraResolution::fit() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    const engine::Screen& screen = engine::screen();
    // Recorded before the checks, so a failed fit is not tried again until the size changes.
    fittedWidth_ = screen.width;
    fittedHeight_ = screen.height;
    if (!camera || screen.width <= 0 || screen.height <= 0) return;

    // Above 1 the screen is too wide: 1920 by 1080 gives 3.16, so w is 0.316 and x 0.342. At 1080
    // by 2400 it is 0.8, so h is 0.8 and y 0.1.
    const float a =
        (static_cast<float>(screen.width) / static_cast<float>(screen.height)) / kPortraitAspect;
    engine::Rect viewport = camera->viewport;
    if (a < 1.f) {
        viewport.w = 1.f;
        viewport.h = a;
        viewport.x = 0.f;
        viewport.y = (1.f - a) * 0.5f;
    } else {
        viewport.w = 1.f / a;
        viewport.h = 1.f;
        viewport.x = (1.f - 1.f / a) * 0.5f;
        viewport.y = 0.f;
    }
    camera->viewport = viewport;
}
