#include "engine/render/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/render/ImageLibrary.h"
#include "engine/render/SpriteRaster.h"

namespace engine {

void TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

namespace {

bool isPng(const std::string& head) {
    return head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
           head.compare(12, 4, "IHDR") == 0;
}

Vec2 pngSize(const std::string& head) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

// Raster sizes are rounded up to steps of about a tenth, so a sprite that grows and shrinks
// every frame reuses a handful of textures.
int sizeBucket(int side) {
    const int step = side < 80 ? 8 : 8 * (side / 80);
    return (side + step - 1) / step * step;
}

void ensureImageInit() {
    static const bool done = [] {
        if (!image::initPng())
            std::fprintf(stderr, "cannot start PNG support: %s\n", SDL_GetError());
        return true;
    }();
    (void)done;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t maxPixels)
    : renderer_(renderer), maxTextureSide_(4096), textures_(4096, maxPixels) {
    ensureImageInit();
    const char* dir = std::getenv("PP_RASTER_DIR");
    rasterDir_ = dir ? dir : PP_RASTER_DIR;
    if (const char* log = std::getenv("PP_SPRITE_SIZES")) sizeLog_ = log;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        maxTextureSide_ =
            std::min({maxTextureSide_, info.max_texture_width, info.max_texture_height});
}

int SpriteCache::load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    auto fail = [&](const char* reason) {
        std::fprintf(stderr, "cannot load sprite %s: %s\n", path.c_str(), reason);
        return -1;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("read error");

    Sprite sprite;
    sprite.path = path;
    if (isPng(text)) {
        sprite.size = pngSize(text);
        if (sprite.size.x <= 0 || sprite.size.y <= 0) return fail("PNG has no pixels");
    } else if (text.find("<svg") != std::string::npos) {
        sprite.size = svgViewSize(text);
        if (sprite.size.x <= 0 || sprite.size.y <= 0) return fail("SVG has no viewBox or size");
        sprite.svgText = std::move(text);
        sprite.hash = svgHash(sprite.svgText);
    } else {
        return fail("not an SVG or PNG file");
    }
    sprites_.push_back(std::move(sprite));
    const int id = static_cast<int>(sprites_.size()) - 1;
    byPath_.emplace(path, id);
    return id;
}

Vec2 SpriteCache::size(int sprite) const {
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return {};
    return sprites_[sprite].size;
}

SDL_Texture* SpriteCache::texture(int sprite, float w, float h, uint64_t frame, bool* opaque) {
    if (opaque) *opaque = false;
    if (sprite < 0 || sprite >= static_cast<int>(sprites_.size())) return nullptr;
    Sprite& s = sprites_[sprite];
    if (s.broken) return nullptr;
    int longSide = 0;  // a PNG has one texture at its own size
    if (!s.svgText.empty()) {
        const float scale = std::max(std::fabs(w) / s.size.x, std::fabs(h) / s.size.y);
        const float side = std::ceil(scale * std::max(s.size.x, s.size.y) - 0.01f);
        longSide = std::clamp(static_cast<int>(side), 1, maxTextureSide_);
        longSide = std::min(sizeBucket(longSide), maxTextureSide_);
        if (s.uniform) longSide = kOneColourSide;
    }
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    if (Texture* t = textures_.find(key, frame)) {
        if (opaque) *opaque = t->opaque;
        return t->texture.get();
    }
    // The textures this one displaces go first: a raster, its texels and their upload take
    // several times the texture's size for a moment, on top of a full cache.
    int texelsW = static_cast<int>(s.size.x), texelsH = static_cast<int>(s.size.y);
    if (s.uniform) texelsW = texelsH = kOneColourSide;
    else if (!s.svgText.empty()) svgRasterSize(s.size, longSide, texelsW, texelsH);
    textures_.makeRoom(static_cast<size_t>(texelsW) * texelsH, frame);
    SDL_Texture* made = rasterise(sprite, longSide, frame);
    if (opaque) *opaque = made && textures_.find(key, frame)->opaque;
    return made;
}

SDL_Texture* SpriteCache::rasterise(int sprite, int longSide, uint64_t frame) {
    Sprite& s = sprites_[sprite];
    Raster texels;
    SDL_Surface* surface = nullptr;
    if (s.svgText.empty()) {
        if (SDL_Surface* loaded = image::load(s.path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            if (surface)
                bleedEdges(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch / 4);
        }
    } else {
        bool made = false;
        if (s.uniform) {
            texels = {kOneColourSide, kOneColourSide,
                      std::vector<uint32_t>(kOneColourSide * kOneColourSide, s.colour)};
            made = true;
        } else {
            const std::string stem = std::filesystem::path(s.path).stem().string();
            if (!sizeLog_.empty()) {
                if (std::FILE* log = std::fopen(sizeLog_.c_str(), "a")) {
                    std::fprintf(log, "%s %d\n", stem.c_str(), longSide);
                    std::fclose(log);
                }
            }
            // The build's raster of this very SVG at this size, else the rasteriser's, whose
            // own surface becomes the texture's source.
            made = !rasterDir_.empty() &&
                   readRaster(rasterDir_ + "/" + rasterFileName(stem, longSide), s.hash, texels);
            if (made && shrinkIfOneColour(texels, longSide)) {
                s.uniform = true;
                s.colour = texels.abgr.front();
            }
            if (!made) surface = rasteriseSvgSurface(s.svgText, s.size, longSide);
            uint32_t colour = 0;
            if (surface &&
                oneOpaqueColour(static_cast<const uint32_t*>(surface->pixels),
                                static_cast<size_t>(surface->w) * surface->h, longSide, colour)) {
                SDL_FreeSurface(surface);
                surface = nullptr;
                s.uniform = true;
                s.colour = colour;
                texels = {kOneColourSide, kOneColourSide,
                          std::vector<uint32_t>(kOneColourSide * kOneColourSide, colour)};
                made = true;
            }
        }
        if (made)
            surface =
                SDL_CreateRGBSurfaceWithFormatFrom(texels.abgr.data(), texels.width, texels.height,
                                                   32, texels.width * 4, SDL_PIXELFORMAT_ABGR8888);
    }
    SDL_Texture* raw = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!raw) {
        std::fprintf(stderr, "cannot load sprite %s: %s\n", s.path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        s.broken = true;
        return nullptr;
    }
    const size_t pixels = static_cast<size_t>(surface->w) * surface->h;
    // A texture without a single see-through texel is copied, not blended, when drawn whole:
    // the same pixels, at a fraction of the software renderer's cost for a backdrop.
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] >> 24 != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    const uint64_t key = static_cast<uint64_t>(sprite) << 32 | static_cast<uint32_t>(longSide);
    return textures_.insert(key, Texture{TexturePtr(raw), opaque}, pixels, frame).texture.get();
}

}  // namespace engine
