#pragma once
// Sprite files and their textures. An SVG is rasterised at the size it is drawn (rounded up to
// a size bucket), so it stays crisp at any scale, or read from the build's raster of it at that
// size; the textures live in an LRU bounded by pixels.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LruCache.h"
#include "engine/render/TexturePtr.h"

struct SDL_Renderer;

namespace engine {

class SpriteCache {
  public:
    // `maxPixels` bounds the texels kept across all cached textures.
    explicit SpriteCache(SDL_Renderer* renderer, size_t maxPixels = 24u << 20);

    // Reads the file's size now and its pixels on first draw. Same path, same handle; -1 (and
    // one line on stderr) when the file is missing or is not a sized SVG or a PNG.
    int load(const std::string& path);
    Vec2 size(int sprite) const;  // viewBox or PNG size; (0, 0) for an unknown handle
    // A texture showing the sprite, made for drawing about `w` x `h` output pixels, or null.
    // Valid until the next call. `frame` marks use, so this frame's textures are kept longest.
    // `opaque`, when given, tells whether every texel of it is fully opaque.
    SDL_Texture* texture(int sprite, float w, float h, uint64_t frame, bool* opaque = nullptr);
    // True, with its colour (ABGR, as its texels), for a sprite found to be one opaque colour
    // all over; false until it has been rasterised once.
    bool oneColour(int sprite, uint32_t& abgr) const {
        if (sprite < 0 || sprite >= static_cast<int>(sprites_.size()) || !sprites_[sprite].uniform)
            return false;
        abgr = sprites_[sprite].colour;
        return true;
    }
    size_t cachedTextures() const { return textures_.size(); }
    size_t cachedTexels() const { return textures_.cost(); }
    size_t evictedTexels() const { return textures_.evicted(); }
    void setBudget(size_t maxPixels) { textures_.setMaxCost(maxPixels); }
    void clear() { textures_.clear(); }

  private:
    struct Sprite {
        std::string path;
        std::string svgText;  // empty for a PNG
        Vec2 size;
        uint64_t hash = 0;  // of svgText, to know the build's rasters of it
        // A sprite found to be one opaque colour all over (a veil, a flash) is drawn from a few
        // texels of it at every size (see shrinkIfOneColour).
        bool uniform = false;
        uint32_t colour = 0;
        bool broken = false;  // failed to rasterise once; logged, never retried
    };
    struct Texture {
        TexturePtr texture;
        bool opaque = false;
    };
    SDL_Texture* rasterise(int sprite, int longSide, uint64_t frame);

    SDL_Renderer* renderer_;
    int maxTextureSide_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, int> byPath_;
    LruCache<uint64_t, Texture> textures_;
    // The build's rasters (PP_RASTER_DIR overrides the build folder's); empty for none.
    std::string rasterDir_;
    // When PP_SPRITE_SIZES names a file, each SVG size made is added to it as "stem longSide":
    // how the build's list of sizes to rasterise is refreshed.
    std::string sizeLog_;  // key: sprite << 32 | raster long side
};

}  // namespace engine
