// PNG files round-trip pixel for pixel, alpha included, and a missing file reads as nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "engine/render/Png.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(PngTest, WrittenPixelsReadBackInPlace) {
    const fs::path dir =
        fs::temp_directory_path() / ("pp-png-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // Odd width and every pixel different, so a row or channel mix-up shows.
    Pixels in{5, 3, {}};
    for (int i = 0; i < 15; ++i)
        in.argb.push_back(uint32_t(0x40 + i * 12) << 24 | uint32_t(i * 17) << 16 |
                          uint32_t(255 - i * 9) << 8 | uint32_t(i * 5));
    const std::string path = (dir / "grid.png").string();
    ASSERT_TRUE(writePng(path, in));

    Pixels out;
    ASSERT_TRUE(readPng(path, out));
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 3);
    EXPECT_EQ(out.argb, in.argb);
    EXPECT_EQ(out.at(4, 2), in.argb[14]);

    EXPECT_FALSE(readPng((dir / "missing.png").string(), out));
    EXPECT_TRUE(out.argb.empty());
    EXPECT_FALSE(writePng((dir / "no-such-folder" / "x.png").string(), in));
    fs::remove_all(dir);
}

// A screen-sized picture is packed in strips on several threads: every row must come back in
// place, from rows `stride` pixels apart, with alpha or without.
TEST(PngTest, TallPicturesReadBackWholeWithOrWithoutAlpha) {
    const fs::path dir =
        fs::temp_directory_path() / ("pp-png-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const int w = 37, h = 301, stride = 40;
    std::vector<uint32_t> rows(static_cast<size_t>(stride) * h, 0xdeadbeefu);
    std::mt19937 noise(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // Flat bands with noise in some rows, as a backdrop under a busy field.
            rows[static_cast<size_t>(y) * stride + x] =
                (y % 7 == 0) ? static_cast<uint32_t>(noise())
                             : 0x80000000u | uint32_t(y) << 8 | uint32_t(x * 5);
    for (const bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        const std::string path = (dir / "tall.png").string();
        ASSERT_TRUE(writePngPixels(path, rows.data(), w, h, stride, alpha));
        Pixels out;
        ASSERT_TRUE(readPng(path, out));
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t in = rows[static_cast<size_t>(y) * stride + x];
                ASSERT_EQ(out.at(x, y), alpha ? in : (in | 0xff000000u)) << x << ", " << y;
            }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
