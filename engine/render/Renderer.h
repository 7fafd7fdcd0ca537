#pragma once
// Drawing backend over SDL_Renderer. Knows nothing of scenes: the scene's draw pass turns
// sprites, images and labels into these calls, in pixels of the output surface.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Png.h"

namespace engine {

enum class FontFace { Latin, Japanese, Chinese };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Renderer {
  public:
    // Draws into an off-screen surface of w x h pixels with SDL's software renderer.
    static std::unique_ptr<Renderer> offscreen(int w, int h);
    virtual ~Renderer() = default;

    virtual int width() const = 0;  // output size in pixels
    virtual int height() const = 0;

    // Loads an SVG (or PNG) file once; the same path returns the same handle. Returns -1 and
    // logs one line when the file cannot be read. Loading is lazy: no pixels until first drawn.
    virtual int loadSprite(const std::string& path) = 0;
    // Size of the sprite's SVG viewBox (or PNG pixels); (0, 0) for an unknown handle.
    virtual Vec2 spriteSize(int sprite) const = 0;

    virtual void beginFrame(Color clear) = 0;
    // Told by the draw pass before the first frame of each scene it draws (another scene, or
    // the same one made afresh): the window's renderer gives the memory the last scene freed
    // back to the system there.
    virtual void sceneChanged() {}
    // Draws the sprite stretched into `dst` (output pixels, y down), rotated by `degrees`
    // counter-clockwise about the rectangle's centre, tinted by `tint` (alpha included).
    // The SVG is rasterised at the drawn size (cached per size), so it stays crisp.
    virtual void drawSprite(int sprite, Rect dst, float degrees, Color tint, bool flipX) = 0;
    // Draws the sprite onto the parallelogram centre +- axisX/2 +- axisY/2 (output pixels; axisX
    // runs along the sprite's width, axisY down its height), for a squash across a spin.
    virtual void drawSpriteSkewed(int sprite, Vec2 centre, Vec2 axisX, Vec2 axisY, Color tint) = 0;
    virtual void fillRect(Rect dst, Color color) = 0;
    // True when the sprite drawn into `dst` at full tint has no see-through texel at that size,
    // so it hides whatever lies under it (its raster is made now if it is not held already).
    // False when unknown: a caller then draws what lies under it as usual.
    virtual bool opaqueSprite(int sprite, Rect dst) {
        (void)sprite;
        (void)dst;
        return false;
    }
    // Limits drawing to `clip` (output pixels) until called again; nullptr draws everywhere.
    virtual void setClip(const Rect* clip) = 0;
    // Text in UTF-8 laid out in `box` (output pixels). Lines break on '\n' and, when `wrap`,
    // where the Unicode rules allow to fit the box width. `pixelSize` is the font size; text
    // too big for the box is drawn smaller, down to four fifths, before it wraps.
    virtual void drawText(const std::string& utf8, FontFace face, float pixelSize, Color color,
                          Rect box, HAlign h, VAlign v, bool wrap) = 0;
    // Width and height in pixels of the text on one line.
    virtual Vec2 measureText(const std::string& utf8, FontFace face, float pixelSize) = 0;
    virtual void endFrame() = 0;  // presents a window; no-op off screen
    // Writes the last finished frame as a PNG. Returns false (and logs) on failure.
    virtual bool savePng(const std::string& path) = 0;
    // The last finished frame's pixels at the output size, alpha set opaque. False (and logs)
    // when it cannot be read, leaving `out` empty.
    virtual bool readPixels(Pixels& out) = 0;

    // The draw pass's note of the scene it drew last (Scene::serial); nothing else reads it.
    uint64_t lastScene = 0;
};

}  // namespace engine
