#pragma once
// Renderer over SDL_Renderer: a window's (GPU, or software when there is none) or a software
// one drawing into a surface, which needs no display or video driver at all.
#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer final : public Renderer {
  public:
    // Draws into the window, hardware-accelerated where possible, software otherwise; the
    // window stays the caller's.
    static std::unique_ptr<Renderer> forWindow(SDL_Window* window);
    // Takes `renderer` and, off screen, `surface` (its target); `window` stays the caller's.
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override;
    int height() const override;
    int loadSprite(const std::string& path) override;
    Vec2 spriteSize(int sprite) const override;
    void beginFrame(Color clear) override;
    void sceneChanged() override;
    void drawSprite(int sprite, Rect dst, float degrees, Color tint, bool flipX) override;
    void drawSpriteSkewed(int sprite, Vec2 centre, Vec2 axisX, Vec2 axisY, Color tint) override;
    void fillRect(Rect dst, Color color) override;
    bool opaqueSprite(int sprite, Rect dst) override;
    void setClip(const Rect* clip) override;
    void drawText(const std::string& utf8, FontFace face, float pixelSize, Color color, Rect box,
                  HAlign h, VAlign v, bool wrap) override;
    Vec2 measureText(const std::string& utf8, FontFace face, float pixelSize) override;
    void endFrame() override;
    // Call between endFrame and the next beginFrame; off screen it writes the surface as is.
    bool savePng(const std::string& path) override;
    bool readPixels(Pixels& out) override;

    // Sprite and text textures held right now, and their texels; the caches keep both bounded,
    // the texels to kSpriteScreens times the output's pixels and a kTextScreenParts-th of them.
    size_t cachedTextures() const;
    size_t cachedTexels() const;
    // A window's way with sprite sizes not held yet (see SpriteCache::rasteriseOffFrame), here
    // for an off-screen one too.
    void rasteriseOffFrame(bool on) { sprites_.rasteriseOffFrame(on); }
    // The busiest frames of the game draw sprites of up to about 2.4 times the screen's pixels
    // (a backdrop, a pond, a field of big buttons; veils and flashes are one colour and take a
    // few texels), and the texels a frame uses may overflow the budget up to twice. Three
    // screens keep what the next frames draw again, and a popping card's sizes, without
    // rasterising anything twice as often as four did; below 2.5 screens the play scene's SVGs
    // are rasterised again every few frames. A frame's labels take at most about an eighth of
    // a screen, so a quarter keeps them and the ones just shown. Older textures past these
    // budgets go, so memory follows what a scene draws, not how long the game ran.
    static constexpr size_t kSpriteScreens = 3;
    static constexpr size_t kTextScreenParts = 4;  // the labels' budget: a screen over this
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    void ensureFrameTexture();
    void applyClip();
    SDL_Texture* whiteTexel();
    void giveBackFreeMemory();
    void clearFrame(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    bool coversTheOutput(Rect dst) const;

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    SDL_Surface* surface_;
    // A window's frames are drawn here, then copied to the screen, so a finished frame can
    // still be read back after present (the back buffer is undefined by then).
    SDL_Texture* frame_ = nullptr;
    // A window's fills are this white texel stretched and tinted; see fillRect.
    SDL_Texture* white_ = nullptr;
    bool whiteTried_ = false;
    // Whether the frame so far is one colour only (cleared, and perhaps covered whole by a
    // one-colour sprite since), and that colour: such a frame goes to the screen as a clear.
    bool oneColourFrame_ = false;
    uint8_t frameColour_[4] = {0, 0, 0, 0};
    size_t evictedAtGiveBack_ = 0;  // the caches' evicted texels at the last giveBackFreeMemory
    uint64_t frameNumber_ = 1;
    bool clipped_ = false;
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect clip_;  // kept here because SDL keeps one per render target
    SpriteCache sprites_;
    TextCache text_;
};

}  // namespace engine
