#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextCache.h"

namespace engine {
namespace {

// Laying out needs the run's fonts, not a renderer.
struct TextFit : ::testing::Test {
    TextCache cache{nullptr};
    const TextCache::Block& fit(const std::string& text, int size, int w, int h, bool wrap) {
        return cache.fit(text, FontFace::Latin, size, w, h, wrap, 1);
    }
    int width(const std::string& text, int size) {
        return cache.layout(text, FontFace::Latin, size, 0, 1).width;
    }
};

TEST_F(TextFit, ShrinksToItsBoxBeforeItWrapsAndStopsAtTheFloor) {
    const std::string word = "Fin de partie";
    const int full = width(word, 80);
    ASSERT_GT(full, 0) << "no font installed";
    const int height = cache.layout(word, FontFace::Latin, 80, 0, 1).height;

    // Room enough: as it comes.
    const TextCache::Block& roomy = fit(word, 80, full + 10, height + 10, true);
    EXPECT_EQ(roomy.pixelSize, 80);
    EXPECT_EQ(roomy.lines.size(), 1u);

    // A tenth too wide: a smaller size on one line rather than two lines.
    const TextCache::Block& tight = fit(word, 80, full * 9 / 10, height * 3, true);
    EXPECT_LT(tight.pixelSize, 80);
    EXPECT_GE(tight.pixelSize, TextCache::floorSize(80));
    EXPECT_EQ(tight.lines.size(), 1u);
    EXPECT_LE(tight.width, full * 9 / 10);

    // Half as wide: no size above the floor fits one line, so it wraps at the largest size
    // whose lines fit.
    const TextCache::Block& wrapped = fit(word, 80, full / 2 + 20, height * 3, true);
    EXPECT_GE(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.width, full / 2 + 20);
    EXPECT_LE(wrapped.height, height * 3);

    // Not wrapping and far too wide: the floor, never smaller.
    const TextCache::Block& floored = fit(word, 80, full / 3, height, false);
    EXPECT_EQ(floored.pixelSize, TextCache::floorSize(80));
    EXPECT_EQ(floored.lines.size(), 1u);

    // A box of no width pins an edge: the text is laid out as it comes.
    EXPECT_EQ(fit(word, 80, 0, height, false).pixelSize, 80);
}

}  // namespace
}  // namespace engine
