#include "engine/render/TextMeasure.h"

#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/TextCache.h"

namespace engine {

Vec2 drawnTextSize(const Text& label) {
    // Layout needs fonts, not a renderer; the cache keeps a label that asks every frame cheap.
    static TextCache cache(nullptr, 1, 1);
    static uint64_t calls = 0;
    if (label.text.empty()) return {};
    const int px = std::max(1, static_cast<int>(std::lround(label.fontSize)));
    const TextCache::Block& b =
        cache.fit(label.text, label.face, px, static_cast<int>(std::floor(label.size.x)),
                  static_cast<int>(std::floor(label.size.y)), label.wrap, ++calls);
    if (b.file < 0) return {};
    return {static_cast<float>(b.width), static_cast<float>(b.height)};
}

}  // namespace engine
