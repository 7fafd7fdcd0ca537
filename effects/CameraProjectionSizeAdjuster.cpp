#include "effects/CameraProjectionSizeAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

void CameraProjectionSizeAdjuster::start() {
    mainCamera = scene().mainCamera;
    if (!mainCamera) return;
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
