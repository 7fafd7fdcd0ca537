// PNG files round-trip pixel for pixel, alpha included, and a missing file reads as nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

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

}  // namespace
}  // namespace engine
