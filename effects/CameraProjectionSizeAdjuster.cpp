#include "effects/CameraProjectionSizeAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

void CameraProjectionSizeAdjuster::start() {
    mainCamera = scene().mainCamera;
    if (!mainCamera) return;
    authoredSize_ = mainCamera->orthographicSize;
    widen();
}

void CameraProjectionSizeAdjuster::update() {
    if (!mainCamera) return;
    // The viewport fitting may run after this in the same frame; its new rectangle is then
    // seen here in the next one.
    const engine::Rect area = mainCamera->pixelRect();
    const engine::Screen& screen = engine::screen();
    if (area.x == fittedArea_.x && area.y == fittedArea_.y && area.w == fittedArea_.w &&
        area.h == fittedArea_.h && screen.width == fittedWidth_ && screen.height == fittedHeight_)
        return;
    mainCamera->orthographicSize = authoredSize_;
    widen();
}

void CameraProjectionSizeAdjuster::widen() {
    fittedArea_ = mainCamera->pixelRect();
    fittedWidth_ = engine::screen().width;
    fittedHeight_ = engine::screen().height;
    engine::logLine(engine::numberText(mainCamera->orthographicSize));
    if (!bounceLocation) return;
    // Only a growing view moves the left edge outward; any other step could never end.
    if (!(cameraIncrementedAdjustmentSize > 0)) return;

    const engine::Vec2 topRight(static_cast<float>(engine::screen().width), 0.f);  // y down
    for (int step = 0;; ++step) {
        const engine::Vec3 corner = mainCamera->screenToWorld(topRight);
        screenDimensions = {corner.x, corner.y};
        if (!(bounceLocation->position().x < -screenDimensions.x - paddingBeforeCameraAdjust))
            break;
        if (step >= maxAdjustmentSteps) break;
        mainCamera->orthographicSize += cameraIncrementedAdjustmentSize;
    }
}
