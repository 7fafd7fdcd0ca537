// The build's sprite rasters: a file stands in for the rasteriser only when it was made from the
// very SVG text being drawn, and then the frame looks exactly as a freshly rasterised one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRaster.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kDuck =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\">"
    "<ellipse cx=\"20\" cy=\"10\" rx=\"18\" ry=\"8\" fill=\"#f2c531\"/>"
    "<circle cx=\"30\" cy=\"8\" r=\"3\" fill=\"#223344\" fill-opacity=\"0.6\"/></svg>\n";

// Each test gets its own temporary folder with the duck's SVG and an empty raster folder, so a
// draw goes through the rasteriser until the test itself writes a raster file.
class SpriteRasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random suffix keeps test processes running side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("pp-raster-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "rasters");
        svgPath_ = (dir_ / "duck.svg").string();
        // Binary mode keeps the file's bytes equal to kDuck, whose hash the tests store in their
        // rasters.
        std::ofstream(svgPath_, std::ios::binary) << kDuck;
        setenv("PP_RASTER_DIR", (dir_ / "rasters").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PP_RASTER_DIR");
        fs::remove_all(dir_);
    }

    // The stem must match duck.svg, since a raster is looked up by sprite name and long side as
    // well as by hash.
    std::string rasterPath(int longSide) const {
        return (dir_ / "rasters" / rasterFileName("duck", longSide)).string();
    }

    // The duck drawn 48 pixels wide (a 48-pixel raster) on blue, read back.
    Pixels draw() const {
        // A new renderer for each call holds no texture from an earlier draw, so the raster folder
        // is consulted again.
        auto r = Renderer::offscreen(64, 32);
        const int sprite = r->loadSprite(svgPath_);
        r->beginFrame(Color::hex(0x2040a0));
        r->drawSprite(sprite, {8, 4, 48, 24}, 0, Color::white(), false);
        // This second draw overlaps the first, so blending at the edges is compared too.
        r->drawSprite(sprite, {20, 2, 48, 24}, 30, Color::white(), true);
        r->endFrame();
        Pixels out;
        EXPECT_TRUE(r->readPixels(out));
        return out;
    }

    fs::path dir_;
    std::string svgPath_;
};

TEST_F(SpriteRasterTest, TheBuildsRasterDrawsExactlyAsTheRasteriser) {
    // Drawn while the raster folder is still empty; after the write below this would compare the
    // file with itself.
    const Pixels rasterised = draw();
    Raster raster;
    // The view is 40 by 20, so a long side of 48 gives a height of 20 * 48 / 40 = 24.
    ASSERT_TRUE(rasteriseSvg(kDuck, svgViewSize(kDuck), 48, raster));
    EXPECT_EQ(raster.width, 48);
    EXPECT_EQ(raster.height, 24);
    ASSERT_TRUE(writeRaster(rasterPath(48), raster, svgHash(kDuck)));
    EXPECT_EQ(draw().argb, rasterised.argb);
}

TEST_F(SpriteRasterTest, OnlyARasterOfTheSameSvgAtTheSameSizeIsUsed) {
    const Pixels rasterised = draw();
    // Texels no rasteriser would make from the duck, to see whether the file was taken.
    Raster red{48, 24, std::vector<uint32_t>(48 * 24, 0xff0000ffu)};
    ASSERT_TRUE(writeRaster(rasterPath(48), red, svgHash(kDuck)));
    const Pixels taken = draw();
    // The centre of the first rectangle: 8 + 48 / 2 across and 4 + 24 / 2 down. Red here proves
    // that a matching file is taken, without which the refusals below would show nothing.
    EXPECT_EQ(taken.at(32, 16), 0xffff0000u);  // ARGB red, read back

    struct Case {
        const char* name;
        uint64_t hash;
        int longSide;
    };
    // The first case keeps the file name but hashes text one space longer; the second keeps the
    // right hash but files the raster under 56, a size the frame does not ask for.
    for (const Case& c : {Case{"made from an older SVG", svgHash(kDuck + " "), 48},
                          Case{"made at another size", svgHash(kDuck), 56}}) {
        SCOPED_TRACE(c.name);
        fs::remove(rasterPath(48));
        ASSERT_TRUE(writeRaster(rasterPath(c.longSide), red, c.hash));
        EXPECT_EQ(draw().argb, rasterised.argb);
        fs::remove(rasterPath(c.longSide));
    }
}

TEST_F(SpriteRasterTest, DamagedFilesReadAsNothing) {
    Raster raster;
    ASSERT_TRUE(rasteriseSvg(kDuck, svgViewSize(kDuck), 20, raster));
    const uint64_t hash = svgHash(kDuck);
    const std::string path = rasterPath(20);
    ASSERT_TRUE(writeRaster(path, raster, hash));
    Raster back;
    ASSERT_TRUE(readRaster(path, hash, back));
    EXPECT_EQ(back.width, raster.width);
    EXPECT_EQ(back.abgr, raster.abgr);

    const auto whole = fs::file_size(path);
    struct Case {
        const char* name;
        void (*damage)(const std::string& path, uintmax_t size);
    };
    // Each damage starts from a whole file: four bytes less, one byte more, the contents replaced
    // (opening the stream truncates), or no file.
    const Case cases[] = {
        {"cut short", [](const std::string& p, uintmax_t size) { fs::resize_file(p, size - 4); }},
        {"with bytes after the texels",
         [](const std::string& p, uintmax_t) { std::ofstream(p, std::ios::app) << "x"; }},
        {"not a raster", [](const std::string& p, uintmax_t) { std::ofstream(p) << "<svg/>"; }},
        {"missing", [](const std::string& p, uintmax_t) { fs::remove(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew each round, so that one case's damage does not carry into the next.
        ASSERT_TRUE(writeRaster(path, raster, hash));
        c.damage(path, whole);
        EXPECT_FALSE(readRaster(path, hash, back));
        // On the first round back still holds the texels of the good read above, so this also
        // checks that a failed read empties its output.
        EXPECT_TRUE(back.abgr.empty());
    }
    // A missing folder makes the write fail; it is not created.
    EXPECT_FALSE(writeRaster((dir_ / "no-such-folder" / "x.raster").string(), raster, hash));
}

}  // namespace
}  // namespace engine
