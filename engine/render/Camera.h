#pragma once
// Orthographic camera for the play field. Screen coordinates are pixels with the origin at the
// top left and y down; world coordinates have y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the visible height, world units
    Rect viewport{0, 0, 1, 1};   // normalised, x/y from the bottom-left as on screen
    Color background = Color::hex(0x9fd8f5);

    // The viewport in screen pixels (y down).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().w; }
    float pixelHeight() const { return pixelRect().h; }
    float aspect() const;
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    float pixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize); }

    void awake() override;
};

}  // namespace engine
