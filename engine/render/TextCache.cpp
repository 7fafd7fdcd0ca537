/*
 * Turns label text into blocks of measured lines and those lines into white textures, keeping each
 * result in an LRU under a string key. A label goes through fit, which picks a size and wrap width
 * and hands them to layout; line then renders one line with the font file and size stored in the
 * block. Only line touches the renderer, so layout and fit also work with a null one, as
 * drawnTextSize needs. References returned point into the caches, so later calls may end them.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/render/TextLayout.h"

namespace engine {

namespace {

// The language whose line-breaking customs a face's text follows.
const char* languageOf(FontFace face) {
    switch (face) {
        case FontFace::Japanese: return "ja";
        case FontFace::Chinese: return "zh";
        default: return nullptr;
    }
}

}  // namespace

// Layouts and fit choices are inserted at cost 1 with no effective cost limit, so only the 1024
// entries bound them; textures are also bounded by their texels.
TextCache::TextCache(SDL_Renderer* renderer, size_t maxTextures, size_t maxPixels)
    : renderer_(renderer),
      layouts_(1024, ~size_t(0)),
      fits_(1024, ~size_t(0)),
      textures_(maxTextures, maxPixels) {}

FontLibrary& TextCache::fonts() {
    // Without the qualifier the name would find this method and recurse.
    FontLibrary& lib = engine::fonts();
    if (lib.serial() != fontsSerial_) {
        clear();
        fontsSerial_ = lib.serial();
    }
    return lib;
}

void TextCache::clear() {
    textures_.clear();
    layouts_.clear();
    fits_.clear();
}

const TextCache::Block& TextCache::layout(const std::string& utf8, FontFace face, int pixelSize,
                                          int wrapWidth, uint64_t frame) {
    FontLibrary& lib = fonts();  // first: a new run's library clears what was cached
    // The text comes last, after the numbers, so a slash inside it cannot make two different
    // requests share a key.
    std::string key = std::to_string(static_cast<int>(face)) + '/' + std::to_string(pixelSize) +
                      '/' + std::to_string(wrapWidth) + '/' + utf8;
    if (const Block* b = layouts_.find(key, frame)) return *b;

    Block block;
    block.pixelSize = pixelSize;
    block.file = lib.fileFor(face, utf8);
    TTF_Font* font = lib.font(block.file, pixelSize);
    // The fontless block is cached too, with no lines; fit and drawnTextSize recognise it by its
    // negative file.
    if (!font) {
        block.file = -1;
        return layouts_.insert(key, std::move(block), 1, frame);
    }
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    for (std::string& text :
         breakLines(utf8, static_cast<float>(wrapWidth), measure, languageOf(face))) {
        // Measured before the text is moved into the block.
        const int w = static_cast<int>(measure(text));
        block.width = std::max(block.width, w);
        block.lines.push_back(Line{std::move(text), w});
    }
    block.lineSkip = TTF_FontLineSkip(font);
    const int count = static_cast<int>(block.lines.size());
    // Line skips lie between lines and the last adds its full height: 3 lines with skip 30 and
    // font height 28 give 30 * 2 + 28 = 88.
    block.height = count ? block.lineSkip * (count - 1) + TTF_FontHeight(font) : 0;
    return layouts_.insert(key, std::move(block), 1, frame);
}

// Four fifths rounded up, at least 1: 24 gives 100 / 5 = 20.
int TextCache::floorSize(int pixelSize) { return std::max(1, (pixelSize * 4 + 4) / 5); }

const TextCache::Block& TextCache::fit(const std::string& utf8, FontFace face, int pixelSize,
                                       int boxWidth, int boxHeight, bool wrap, uint64_t frame) {
    const int wrapAtBox = wrap ? std::max(1, boxWidth) : 0;
    if (boxWidth <= 0) return layout(utf8, face, pixelSize, wrapAtBox, frame);
    fonts();  // a new run's library clears the choices made with the old one's files
    std::string key = std::to_string(static_cast<int>(face)) + '/' + std::to_string(pixelSize) +
                      '/' + std::to_string(boxWidth) + 'x' + std::to_string(boxHeight) +
                      (wrap ? "w/" : "/") + utf8;
    // Only the choice is remembered, so a hit still asks layout, which rebuilds the block if it
    // was evicted.
    if (const Choice* c = fits_.find(key, frame))
        return layout(utf8, face, c->pixelSize, c->wrapWidth, frame);

    // Sizes a few percent apart, from the label's own down to the floor.
    std::vector<int> sizes;
    // Size 50 steps by 2 and tries 50, 48, 46, 44, 42, then the floor 40; below 50 the step is 1.
    const int step = std::max(1, pixelSize / 25);
    for (int s = pixelSize; s > floorSize(pixelSize); s -= step) sizes.push_back(s);
    sizes.push_back(floorSize(pixelSize));
    auto fits = [&](const Block& b) { return b.width <= boxWidth && b.height <= boxHeight; };
    Choice chosen{sizes.back(), wrapAtBox};
    bool found = false;
    // The unwrapped pass tries its sizes first, so a label shrinks before it wraps.
    for (int pass = 0; pass < (wrap ? 2 : 1) && !found; ++pass) {
        const int wrapWidth = pass == 0 ? 0 : wrapAtBox;
        // Text grows about in proportion to its size: from how far the largest size misses,
        // sizes that cannot fit are skipped (with a step of slack for hinting).
        int largest = pixelSize;
        for (int s : sizes) {
            if (s > largest) continue;
            const Block& b = layout(utf8, face, s, wrapWidth, frame);
            if (b.file < 0) return b;
            if (fits(b)) {
                chosen = {s, wrapWidth};
                found = true;
                break;
            }
            // Wrapped text is not skipped this way, because its line breaks change with the size.
            if (pass == 0 && b.width > 0 && b.height > 0) {
                const float scale = std::min(static_cast<float>(boxWidth) / b.width,
                                             static_cast<float>(boxHeight) / b.height);
                // At size 50 and step 2, a width of 128 in a box of 112 gives 43 + 2 = 45, so 48
                // and 46 are skipped and 44 is next.
                largest = std::min(largest - 1, static_cast<int>(s * scale) + step);
            }
        }
    }
    fits_.insert(key, chosen, 1, frame);
    return layout(utf8, face, chosen.pixelSize, chosen.wrapWidth, frame);
}

const TextCache::LineTexture& TextCache::line(const Block& block, const std::string& text,
                                              uint64_t frame) {
    // Neither face nor wrap width is in the key, so equal lines of different blocks share a
    // texture.
    std::string key =
        std::to_string(block.file) + '/' + std::to_string(block.pixelSize) + '/' + text;
    if (const LineTexture* t = textures_.find(key, frame)) return *t;

    LineTexture made;
    TTF_Font* font = fonts().font(block.file, block.pixelSize);
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    SDL_Surface* surface =
        font && !blank ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})
                       : nullptr;
    if (surface) {
        made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        made.width = surface->w;
        made.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (made.texture) {
        SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    } else if (font && !blank) {
        // The failed entry is cached as well, so the message is not repeated every frame.
        std::fprintf(stderr, "cannot draw text \"%s\": %s\n", text.c_str(), SDL_GetError());
    }
    // The cost is in texels: a 200 x 30 line takes 6000 of the budget, a blank one nothing.
    const size_t pixels = static_cast<size_t>(made.width) * made.height;
    return textures_.insert(key, std::move(made), pixels, frame);
}

}  // namespace engine
