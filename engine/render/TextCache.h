#pragma once
// Laid-out labels and the textures of their lines. Both live in LRUs, so a score that counts
// up every frame keeps memory flat. Lines are rendered white and tinted when drawn, so a
// label fading or changing colour reuses its texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/LruCache.h"
#include "engine/render/TexturePtr.h"

struct SDL_Renderer;

namespace engine {

class TextCache {
  public:
    struct Line {
        std::string text;
        int width = 0;
    };
    struct Block {
        int file = -1;  // font file for every line; -1 when no font exists
        int pixelSize = 0;
        int lineSkip = 0;  // baseline to baseline
        int width = 0;     // of the widest line
        int height = 0;
        std::vector<Line> lines;
    };
    struct LineTexture {
        TexturePtr texture;  // null for a line with nothing to draw
        int width = 0, height = 0;
    };

    explicit TextCache(SDL_Renderer* renderer, size_t maxTextures = 1024,
                       size_t maxPixels = 16u << 20);

    // Lines of `utf8` at `pixelSize`, wrapped to `wrapWidth` pixels when it is > 0. The
    // reference stays valid until the next call of `layout`.
    const Block& layout(const std::string& utf8, FontFace face, int pixelSize, int wrapWidth,
                        uint64_t frame);
    // The lines of a label in a box of `boxWidth` x `boxHeight` pixels: at `pixelSize` when
    // they fit, else on one line at the largest size down to a floor (four fifths) that fits,
    // else (when `wrap`) wrapped at the largest such size that fits, else wrapped or not at
    // the floor. A box of no width takes the text as it comes.
    const Block& fit(const std::string& utf8, FontFace face, int pixelSize, int boxWidth,
                     int boxHeight, bool wrap, uint64_t frame);
    // The smallest size `fit` takes for a label drawn at `pixelSize`.
    static int floorSize(int pixelSize);
    // The white texture of one line of `block`, valid until the next call of `line`.
    const LineTexture& line(const Block& block, const std::string& text, uint64_t frame);
    size_t cachedTextures() const { return textures_.size(); }
    size_t cachedTexels() const { return textures_.cost(); }
    size_t evictedTexels() const { return textures_.evicted(); }
    void setBudget(size_t maxPixels) { textures_.setMaxCost(maxPixels); }
    void clear();

  private:
    // The run's fonts; a new run's library drops what was laid out with the old one's files.
    FontLibrary& fonts();

    SDL_Renderer* renderer_;
    uint64_t fontsSerial_ = 0;
    LruCache<std::string, Block> layouts_;
    struct Choice {
        int pixelSize = 0, wrapWidth = 0;
    };
    LruCache<std::string, Choice> fits_;
    LruCache<std::string, LineTexture> textures_;
};

}  // namespace engine
