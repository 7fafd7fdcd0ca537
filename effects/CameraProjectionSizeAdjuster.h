#pragma once
// Widens the main camera's orthographic view in steps until a point of the play field (the
// outer edge of a ball at the left spawn point) lies no further than a padding beyond the
// screen's left edge.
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
    // When the camera's drawing area changed (the window was resized or made full screen),
    // widens again from the size the scene gave the camera, as a start at that shape would.
    void update() override;

  private:
    void widen();

    engine::Vec2 screenDimensions;  // world x, y of the screen's top-right corner, last measured
    engine::Camera* mainCamera = nullptr;
    float authoredSize_ = 0;                  // the orthographic size before any widening
    engine::Rect fittedArea_;                 // the camera's pixel rectangle the size was fitted to
    int fittedWidth_ = 0, fittedHeight_ = 0;  // and the screen's size then
};
