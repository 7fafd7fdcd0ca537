#pragma once
// Widens the main camera's orthographic view in steps until a point of the play field (the
// outermost bounce location) lies no further than a padding beyond the screen's left edge.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class CameraProjectionSizeAdjuster : public engine::Component {
  public:
    engine::GameObject* bounceLocation = nullptr;  // its world x must come into view
    float paddingBeforeCameraAdjust = 0;           // world units it may lie beyond the edge
    float cameraIncrementedAdjustmentSize = 0.5f;  // orthographic size added per step
    // A scene whose camera cannot bring the point into view stops widening after this many
    // steps instead of hanging in its first frame.
    int maxAdjustmentSteps = 200;

    // Logs the orthographic size, then widens; all within the scene's first frame.
    void start() override;

  private:
    engine::Vec2 screenDimensions;  // world x, y of the screen's top-right corner, last measured
    engine::Camera* mainCamera = nullptr;
};
