/*
 * Checks the size svgSize finds in an SVG file by writing short texts to disk and reading them
 * back. Several texts are unclosed tags, which works because the size is picked out of the raw
 * characters rather than a parsed document. A file that gives no size and a file that does not
 * exist both come back as zero by zero.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

struct SizeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string svg;
    float width, height;
};
// GoogleTest finds this by argument lookup and prints the name instead of the struct's bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SvgSize : public ::testing::TestWithParam<SizeCase> {};

// A sprite's size comes from its file's viewBox, else its width and height, read from the
// file's first 4096 characters.
TEST_P(SvgSize, ReadsTheSizeFromTheFile) {
    const SizeCase& c = GetParam();
    const std::string path = dataDir() + "/sprite.svg";
    // Stops here on failure, since the size read next would not come from this case's text.
    ASSERT_TRUE(writeFileAtomic(path, c.svg));
    const Vec2 size = svgSize(path);
    EXPECT_FLOAT_EQ(size.x, c.width);
    EXPECT_FLOAT_EQ(size.y, c.height);
}

// In PastTheHeadIsNotRead the 4090 spaces leave room for six characters, "<svg v", so the viewBox
// is cut off inside its name.
INSTANTIATE_TEST_SUITE_P(
    Files, SvgSize,
    ::testing::Values(
        SizeCase{"ViewBox", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80">)", 120,
                 80},
        SizeCase{"ViewBoxWithCommasSpacesAndANegativeOrigin",
                 "<svg viewBox = \"\n -10.5,-5 ,\t64.5, 3.2e1\" width=\"9\" height=\"9\">", 64.5,
                 32},
        SizeCase{"ViewBoxWinsOverWidthAndHeight",
                 R"(<svg width="300" height="200" viewBox="0 0 30 20">)", 30, 20},
        SizeCase{"ANegativeViewBoxSizeFallsBackToWidthAndHeight",
                 R"(<svg width="30" height="40" viewBox="0 0 -1 5">)", 30, 40},
        SizeCase{"AMalformedViewBoxIsPassedForALaterOne",
                 R"(<!-- viewBox="none" --><svg viewBox="0 0 7 9">)", 7, 9},
        SizeCase{"AViewBoxWithoutItsQuoteIsNone", R"(<svg viewBox=0 0 5 5>)", 0, 0},
        SizeCase{"WidthAndHeight", R"(<svg width="12.5" height = "7">)", 12.5, 7},
        SizeCase{"WidthWithAUnitReadsItsNumber", R"(<svg width="12px" height="7mm">)", 12, 7},
        // The first attribute whose name ends in "width", as it has always been read.
        SizeCase{"TheFirstWidthInTheHeadCounts", R"(<svg stroke-width="3" width="12" height="7">)",
                 3, 7},
        SizeCase{"PastTheHeadIsNotRead", std::string(4090, ' ') + R"(<svg viewBox="0 0 5 5">)", 0,
                 0},
        SizeCase{"NoSize", "<svg><rect/></svg>", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgSize, AMissingFileHasNoSize) {
    const Vec2 size = svgSize(dataDir() + "/no-such-sprite.svg");
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
}

}  // namespace
}  // namespace engine
