#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.f)); }

int fontPixels(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 1024);
}

}  // namespace

std::unique_ptr<Renderer> SdlRenderer::forWindow(SDL_Window* window) {
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        std::fprintf(stderr, "no accelerated renderer (%s), drawing in software\n", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        std::fprintf(stderr, "cannot create a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, window, nullptr);
}

std::unique_ptr<Renderer> Renderer::offscreen(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        std::fprintf(stderr, "cannot create an off-screen renderer: %s\n", SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, nullptr, s);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface)
    : renderer_(renderer), window_(window), surface_(surface), sprites_(renderer), text_(renderer) {
    // A window's frame must not wait for a large SVG; a headless one draws exactly what it asks.
    if (window && kThreads) sprites_.rasteriseOffFrame(true);
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer, so they go first.
    sprites_.clear();
    text_.clear();
    if (frame_) SDL_DestroyTexture(frame_);
    if (white_) SDL_DestroyTexture(white_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int SdlRenderer::loadSprite(const std::string& path) { return sprites_.load(path); }

Vec2 SdlRenderer::spriteSize(int sprite) const { return sprites_.size(sprite); }

size_t SdlRenderer::cachedTextures() const {
    return sprites_.cachedTextures() + text_.cachedTextures();
}

size_t SdlRenderer::cachedTexels() const { return sprites_.cachedTexels() + text_.cachedTexels(); }

void SdlRenderer::ensureFrameTexture() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return;
    const int w = width(), h = height();
    int tw = 0, th = 0;
    if (frame_ && SDL_QueryTexture(frame_, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h)
        return;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
}

void SdlRenderer::giveBackFreeMemory() {
#if defined(__GLIBC__)
    // glibc keeps freed memory inside its heap (only what lies above the heap's top goes back by
    // itself), so a long windowed run's resident memory crept up some 9 MB over its first
    // minutes, every page with a hole in it kept. Giving the free pages back takes a fraction
    // of a millisecond. Headless runs draw only for pictures and skip it.
    if (window_) malloc_trim(0);
#endif
    evictedAtGiveBack_ = sprites_.evictedTexels() + text_.evictedTexels();
}

// A scene change frees a whole scene's objects.
void SdlRenderer::sceneChanged() { giveBackFreeMemory(); }

void SdlRenderer::beginFrame(Color clear) {
    ++frameNumber_;
    // The window may have changed size: the budgets follow it.
    const size_t screen = static_cast<size_t>(std::max(1, width())) * std::max(1, height());
    sprites_.setBudget(kSpriteScreens * screen);
    sprites_.landRasters(frameNumber_);
    text_.setBudget(screen / kTextScreenParts);
    // Textures below the mmap threshold (labels, small sprites) come from the heap: once the
    // caches have turned over two screens of texels, the holes they left go back too.
    if (sprites_.evictedTexels() + text_.evictedTexels() - evictedAtGiveBack_ >= 2 * screen)
        giveBackFreeMemory();
    if (window_) {
        ensureFrameTexture();
        SDL_SetRenderTarget(renderer_, frame_);
        applyClip();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    clearFrame(channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
}

void SdlRenderer::clearFrame(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderClear(renderer_);
    oneColourFrame_ = true;
    frameColour_[0] = r, frameColour_[1] = g, frameColour_[2] = b, frameColour_[3] = a;
}

bool SdlRenderer::coversTheOutput(Rect dst) const {
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    const bool clipCovers = !clipped_ || (clip_.x <= 0 && clip_.y <= 0 && clip_.x + clip_.w >= w &&
                                          clip_.y + clip_.h >= h);
    return clipCovers && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= w && dst.y + dst.h >= h;
}

void SdlRenderer::drawSprite(int sprite, Rect dst, float degrees, Color tint, bool flipX) {
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    bool opaque = false;
    SDL_Texture* tex = sprites_.texture(sprite, dst.w, dst.h, frameNumber_, &opaque);
    if (!tex) return;
    // A one-colour sprite over the whole output at full, white tint leaves the frame that colour
    // (a black veil): the frame is cleared to it instead, and a window's frame made of clears
    // alone reaches the screen without a textured draw (a software GL compiles its textured
    // pipeline on the first one, some milliseconds the game's first frame need not wait for).
    uint32_t abgr = 0;
    if (window_ && tint.r >= 1.f && tint.g >= 1.f && tint.b >= 1.f && tint.a >= 1.f &&
        degrees == 0.f && coversTheOutput(dst) && sprites_.oneColour(sprite, abgr)) {
        clearFrame(abgr & 0xff, abgr >> 8 & 0xff, abgr >> 16 & 0xff, abgr >> 24);
        return;
    }
    oneColourFrame_ = false;
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
    const Uint8 alpha = channel(tint.a);
    SDL_SetTextureAlphaMod(tex, alpha);
    // Blending an opaque texel changes nothing but the time it takes.
    SDL_SetTextureBlendMode(tex, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
    if (degrees == 0.f && !flipX) {
        SDL_RenderCopyF(renderer_, tex, nullptr, &rect);
    } else {
        // SDL turns clockwise on screen; ours turn counter-clockwise.
        SDL_RenderCopyExF(renderer_, tex, nullptr, &rect, -degrees, nullptr,
                          flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

bool SdlRenderer::opaqueSprite(int sprite, Rect dst) {
    if (dst.w <= 0 || dst.h <= 0) return false;
    bool opaque = false;
    return sprites_.texture(sprite, dst.w, dst.h, frameNumber_, &opaque) && opaque;
}

void SdlRenderer::drawSpriteSkewed(int sprite, Vec2 centre, Vec2 axisX, Vec2 axisY, Color tint) {
    const float w = std::hypot(axisX.x, axisX.y), h = std::hypot(axisY.x, axisY.y);
    if (w <= 0 || h <= 0 || tint.a <= 0) return;
    SDL_Texture* tex = sprites_.texture(sprite, w, h, frameNumber_);
    if (!tex) return;
    oneColourFrame_ = false;
    const SDL_Color c{static_cast<Uint8>(channel(tint.r)), static_cast<Uint8>(channel(tint.g)),
                      static_cast<Uint8>(channel(tint.b)), static_cast<Uint8>(channel(tint.a))};
    auto corner = [&](float u, float v) {
        return SDL_Vertex{{centre.x + axisX.x * (u - 0.5f) + axisY.x * (v - 0.5f),
                           centre.y + axisX.y * (u - 0.5f) + axisY.y * (v - 0.5f)},
                          c,
                          {u, v}};
    };
    const SDL_Vertex quad[4] = {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, quad, 4, triangles, 6);
}

SDL_Texture* SdlRenderer::whiteTexel() {
    if (white_ || whiteTried_ || !window_) return white_;
    whiteTried_ = true;
    // SDL's own software renderer rounds a tinted blend apart from a blended fill, and has no
    // pipelines to compile: it keeps its plain fills.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
        std::strcmp(info.name, "software") == 0)
        return nullptr;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t white = 0xffffffffu;
    if (white_ && SDL_UpdateTexture(white_, nullptr, &white, 4) != 0) {
        SDL_DestroyTexture(white_);
        white_ = nullptr;
    }
    if (white_) SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    return white_;
}

void SdlRenderer::fillRect(Rect dst, Color color) {
    if (dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
    const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b);
    const Uint8 a = channel(color.a);
    // An opaque fill is a plain fill (the software renderer's blended one costs ten times more).
    const SDL_BlendMode blend = a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
    oneColourFrame_ = false;
    // In a window a fill is a white texel tinted: the same pixels as an untextured fill, but
    // through the textured pipeline every sprite and label uses. A software OpenGL compiles each
    // pipeline the first time it draws with it, and the untextured one was the first frame's
    // only other (about 5 ms of compiling before the window showed anything).
    if (SDL_Texture* white = whiteTexel()) {
        SDL_SetTextureColorMod(white, r, g, b);
        SDL_SetTextureAlphaMod(white, a);
        SDL_SetTextureBlendMode(white, blend);
        SDL_RenderCopyF(renderer_, white, nullptr, &rect);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::setClip(const Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) {
        // Edges snap to the pixel grid the same way as a filled rectangle's.
        const int x0 = static_cast<int>(std::lround(clip->x));
        const int y0 = static_cast<int>(std::lround(clip->y));
        const int x1 = static_cast<int>(std::lround(clip->x + clip->w));
        const int y1 = static_cast<int>(std::lround(clip->y + clip->h));
        clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!clipped_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clip_.w == 0 || clip_.h == 0) {
        // SDL reads an empty rectangle as "no clip"; this one lies wholly off the output.
        const SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &none);
    } else {
        const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
}

void SdlRenderer::drawText(const std::string& utf8, FontFace face, float pixelSize, Color color,
                           Rect box, HAlign h, VAlign v, bool wrap) {
    if (utf8.empty() || color.a <= 0) return;
    const TextCache::Block& block =
        text_.fit(utf8, face, fontPixels(pixelSize), static_cast<int>(std::floor(box.w)),
                  static_cast<int>(std::floor(box.h)), wrap, frameNumber_);
    if (block.file < 0) return;
    float y = box.y;
    if (v == VAlign::Middle) y += (box.h - block.height) * 0.5f;
    if (v == VAlign::Bottom) y += box.h - block.height;
    for (const TextCache::Line& line : block.lines) {
        const TextCache::LineTexture& t = text_.line(block, line.text, frameNumber_);
        if (t.texture) {
            oneColourFrame_ = false;
            float x = box.x;
            if (h == HAlign::Center) x += (box.w - line.width) * 0.5f;
            if (h == HAlign::Right) x += box.w - line.width;
            // Whole pixels keep glyph edges as the font rasteriser made them.
            const SDL_Rect rect{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                                t.width, t.height};
            SDL_SetTextureColorMod(t.texture.get(), channel(color.r), channel(color.g),
                                   channel(color.b));
            SDL_SetTextureAlphaMod(t.texture.get(), channel(color.a));
            SDL_RenderCopy(renderer_, t.texture.get(), nullptr, &rect);
        }
        y += block.lineSkip;
    }
}

Vec2 SdlRenderer::measureText(const std::string& utf8, FontFace face, float pixelSize) {
    if (utf8.empty()) return {};
    const TextCache::Block& block =
        text_.layout(utf8, face, fontPixels(pixelSize), 0, frameNumber_);
    return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

void SdlRenderer::endFrame() {
    if (window_ && frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (oneColourFrame_) {
            SDL_SetRenderDrawColor(renderer_, frameColour_[0], frameColour_[1], frameColour_[2],
                                   frameColour_[3]);
            SDL_RenderClear(renderer_);
        } else {
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
    }
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

bool SdlRenderer::savePng(const std::string& path) {
    SDL_Surface* shot = surface_;
    if (!surface_) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
        const bool read = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                       shot->pixels, shot->pitch) == 0;
        SDL_SetRenderTarget(renderer_, previous);
        if (!read) {
            std::fprintf(stderr, "cannot save screenshot %s: %s\n", path.c_str(), SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    } else {
        SDL_RenderFlush(renderer_);
    }
    // Both surfaces are ARGB8888, the writer's own layout.
    const bool ok = writePngPixels(path, static_cast<const uint32_t*>(shot->pixels), shot->w,
                                   shot->h, shot->pitch / 4, true);
    if (!ok) std::fprintf(stderr, "cannot save screenshot %s\n", path.c_str());
    if (shot != surface_) SDL_FreeSurface(shot);
    return ok;
}

bool SdlRenderer::readPixels(Pixels& out) {
    out = {};
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    bool read = false;
    if (surface_) {
        SDL_RenderFlush(renderer_);
        read = SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
    } else {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                    w * 4) == 0;
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (!read) {
        std::fprintf(stderr, "cannot read the frame's pixels: %s\n", SDL_GetError());
        return false;
    }
    // What the player sees has no holes: a picture of it is opaque everywhere.
    for (uint32_t& p : argb) p |= 0xff000000u;
    out.width = w;
    out.height = h;
    out.argb = std::move(argb);
    return true;
}

}  // namespace engine
