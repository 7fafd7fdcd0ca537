#pragma once
// Sprite files and their textures. An SVG is rasterised at the size it is drawn (rounded up to
// a size bucket), so it stays crisp at any scale, or read from the build's raster of it at that
// size; the textures live in an LRU bounded by pixels.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LruCache.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/TexturePtr.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SpriteCache {
  public:
    // `maxPixels` bounds the texels kept across all cached textures.
    explicit SpriteCache(SDL_Renderer* renderer, size_t maxPixels = 24u << 20);
    ~SpriteCache();  // waits for the worker's raster in hand, if any
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A window's frames: a size not held yet of a sprite that has some size held is rasterised
    // on a worker thread, and until it lands the nearest held size is drawn scaled, so no frame
    // waits tens of milliseconds for a large SVG. A sprite with nothing held is still made at
    // once (nothing shows blank). Off by default: a headless frame draws exactly what it asks.
    void rasteriseOffFrame(bool on) { offFrame_ = on; }
    // Uploads the rasters the worker has finished (on this, the renderer's, thread); called
    // once a frame and on each request that misses.
    void landRasters(uint64_t frame);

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
    // What the worker is asked for and what it hands back: everything the raster needs is
    // copied, so the worker never reads the sprites, the cache or SDL's renderer.
    struct Job {
        uint64_t key;
        std::string svgText, rasterPath;
        Vec2 view;
        uint64_t hash;
        int longSide;
    };
    struct Made {
        uint64_t key;
        int longSide;
        Raster texels;                   // the build's raster, when there was one
        SDL_Surface* surface = nullptr;  // else the rasteriser's, or null when it failed
    };
    static Made make(const Job& job);
    void work();
    std::string rasterPath(const Sprite& s, int longSide) const;
    void logSize(const Sprite& s, int longSide) const;
    // The held texture of `sprite` nearest `longSide`: the smallest larger, else the largest
    // smaller; null when none is held.
    Texture* nearestHeld(int sprite, int longSide, uint64_t frame);
    SDL_Texture* rasterise(int sprite, int longSide, uint64_t frame);
    SDL_Texture* land(int sprite, int longSide, Raster& texels, SDL_Surface* surface,
                      uint64_t frame);
    SDL_Texture* upload(int sprite, int longSide, SDL_Surface* surface, uint64_t frame);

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

    bool offFrame_ = false;
    std::vector<int> buckets_;              // every raster long side, ascending
    std::unordered_set<uint64_t> pending_;  // keys asked of the worker, not landed yet
    std::thread worker_;                    // started with the first job
    std::mutex mutex_;                      // guards the three below
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Made> made_;
    bool stopping_ = false;
};

}  // namespace engine
