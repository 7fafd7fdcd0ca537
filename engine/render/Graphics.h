#pragma once
// What the scene draws: sprites in the world, and the screen-space interface (canvas, images,
// text labels, buttons). Interface coordinates are reference pixels of a 1080 x 1920 portrait
// screen, origin at its centre, y up; the canvas scales them to the window.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color;
    int sortingLayer = 0;  // drawn in ascending layer, then order
    int order = 0;
    bool flipX = false;
    Vec2 size;                 // world units; (0, 0) = the sprite's size / pixelsPerUnit
    float pixelsPerUnit = 60;  // our art is drawn at 60 reference pixels per world unit
    Vec2 drawSize() const;     // world units, with the object's scale
    Rect bounds() const;       // world-space box (x, y = bottom-left)
};

class Canvas : public Component {
  public:
    static constexpr float referenceWidth = 1080, referenceHeight = 1920;
    int sortingOrder = 0;
    // Reference pixels -> screen pixels, and back. Read from the screen at every call, so the
    // interface follows each change of the window's shape.
    static float scale();
    // The reference screen as it lands on the window: centred, scaled to fit. Nothing of a
    // canvas draws outside it.
    static Rect screenRect();
    static Vec2 toScreen(Vec3 canvasPoint);
    static Vec2 fromScreen(Vec2 screenPoint);
};

class Image : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color;
    Vec2 size{100, 100};        // reference pixels
    bool raycastTarget = true;  // the touch-hit flag: catches touches over it
    float fillAmount = 1;       // horizontal fill from the left, 0..1
    Rect screenRect() const;
};

class Text : public Component {
  public:
    std::string text;
    FontFace face = FontFace::Latin;
    float fontSize = 64;  // reference pixels
    Color color = Color::white();
    Vec2 size{600, 120};  // the layout box, reference pixels
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    Color shadow{0, 0, 0, 0};  // drawn under the text when alpha > 0
    Vec2 shadowOffset{0, -6};
    Color outline{0, 0, 0, 0};  // a ring around the letters when alpha > 0 (white on sky)
    float outlineWidth = 6;     // reference pixels
};

// Swaps its Image's sprite by state and reports clicks (press and release on it), presses and
// releases. The image under the touch decides: the topmost touch-hit image takes it.
class Button : public Component {
  public:
    bool interactable = true;
    // Reached by the keyboard and gamepad focus (see engine/render/Focus.h). Off for controls
    // whose keys the game reads itself, so one key never does two things.
    bool focusable = true;
    // The rounding of the face's corners in reference pixels, for the focus ring; below zero,
    // a square button is round and a wider one has corners of about a third of its height.
    float cornerRadius = -1;
    // Where the first key of a panel lands: the panel's main action, not whatever comes first
    // in reading order.
    bool focusFirst = false;
    // The panel's way back, which Escape, Backspace and pad B press while a finger could: a
    // card's close, a screen's return to the menu. A button named "Back Button" is one too.
    bool wayBack = false;
    struct SpriteSet {
        const Sprite* highlighted = nullptr;
        const Sprite* pressed = nullptr;
        const Sprite* selected = nullptr;
        const Sprite* disabled = nullptr;
    };
    // The four transition sprites, always set as a whole.
    void setSpriteSet(const SpriteSet& s) { spriteSet_ = s; }
    const SpriteSet& spriteSet() const { return spriteSet_; }
    void setNormalSprite(const Sprite* s) { normal_ = s; }

    std::vector<std::function<void()>> onClick, onPress, onRelease;
    bool held() const { return held_ || keyHeld_; }
    bool focused() const { return focused_; }
    // Automation and the bot press through this, as a finger would.
    void click();

    void awake() override;
    void update() override;

  private:
    friend class UiEvents;
    friend class FocusNavigator;
    void refreshLook();
    SpriteSet spriteSet_;
    const Sprite* normal_ = nullptr;
    bool held_ = false;     // by the finger
    bool keyHeld_ = false;  // by Enter, Space or pad A on the focus
    bool focused_ = false;
};

// Routes the frame's first touch to the interface; call once a frame before the frame hooks.
class UiEvents {
  public:
    static void dispatch(class Scene& scene);
    // The topmost shown touch-hit image at a screen point, or null.
    static Image* hit(Scene& scene, Vec2 screenPoint);
    // The shown objects of every enabled canvas, in drawing order (the last is on top).
    static void drawOrder(Scene& scene, std::vector<GameObject*>& out);

  private:
    // The button the current run's finger went down on (defined by the runtime).
    static Button*& pressed();
};

// Draws a scene: the camera's background and bars, world sprites clipped to the camera's
// viewport, then each canvas clipped to its screen rectangle, so nothing covers the bars.
void drawScene(Scene& scene, Renderer& renderer);

}  // namespace engine
