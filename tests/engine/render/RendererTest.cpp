#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixel rectangle of a frame: x, y from the top left, then width and height.
struct Area {
    int x, y, w, h;
};

// A saved frame read back from its PNG, as the player's screenshot would be.
class Frame {
  public:
    explicit Frame(const std::string& path) { ok_ = readPng(path, pixels_); }

    bool ok() const { return ok_; }
    int w() const { return pixels_.width; }
    int h() const { return pixels_.height; }
    Rgb at(int x, int y) const {
        const uint32_t p = pixels_.at(x, y);
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }

    // Bounds of the pixels that differ clearly from `background`; count 0 when none do.
    struct Ink {
        int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    };
    Ink ink(Rgb background, Area area) const {
        Ink ink;
        for (int y = std::max(0, area.y); y < std::min(h(), area.y + area.h); ++y) {
            for (int x = std::max(0, area.x); x < std::min(w(), area.x + area.w); ++x) {
                if (near(at(x, y), background, 40)) continue;
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }
    Ink ink(Rgb background) const { return ink(background, Area{0, 0, w(), h()}); }

  private:
    Pixels pixels_;
    bool ok_ = false;
};

constexpr Rgb kSky{191, 232, 255};
const Color kSkyColor = Color::hex(0xbfe8ff);

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() / ("pp-render-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Finishes the frame and reads it back through a saved PNG.
    std::unique_ptr<Frame> finish(Renderer& r) {
        r.endFrame();
        const std::string path = (dir_ / "frame.png").string();
        EXPECT_TRUE(r.savePng(path));
        auto frame = std::make_unique<Frame>(path);
        EXPECT_TRUE(frame->ok());
        return frame;
    }

    fs::path dir_;
};

std::string svg(const std::string& viewBox, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" +
           viewBox + "\">" + body + "</svg>\n";
}

TEST_F(RendererTest, SvgSpriteFillsItsRectangleAndTheSavedPngShowsIt) {
    auto r = Renderer::offscreen(64, 64);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), 64);
    EXPECT_EQ(r->height(), 64);
    const int sprite = r->loadSprite(write("solid.svg", svg("0 0 40 20",
                                                            "<rect width=\"40\" height=\"20\" "
                                                            "fill=\"#e0301e\"/>")));
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(r->spriteSize(sprite), Vec2(40, 20));

    r->beginFrame(kSkyColor);
    r->drawSprite(sprite, {16, 16, 32, 32}, 0, Color::white(), false);
    auto frame = finish(*r);
    EXPECT_TRUE(near(frame->at(32, 32), {0xe0, 0x30, 0x1e})) << frame->at(32, 32);
    EXPECT_TRUE(near(frame->at(1, 1), kSky)) << frame->at(1, 1);
    EXPECT_TRUE(near(frame->at(10, 32), kSky)) << frame->at(10, 32);
}

TEST_F(RendererTest, SpriteSizeReadsViewBoxBeforeWidthAndHeight) {
    auto r = Renderer::offscreen(8, 8);
    const std::string rect = "<rect width=\"10\" height=\"10\"/>";
    struct Case {
        const char* svgTag;
        Vec2 size;
    } cases[] = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" "
         "viewBox=\"0, 0, 30, 20\">",
         {30, 20}},
        {"<svg xmlns='http://www.w3.org/2000/svg' width='48px' height='24'>", {48, 24}},
        {"<svg\n  height=\"72pt\"\n  width=\"1in\" xmlns=\"http://www.w3.org/2000/svg\">",
         {96, 96}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int sprite = r->loadSprite(
            write("size" + std::to_string(n++) + ".svg", std::string(c.svgTag) + rect + "</svg>"));
        ASSERT_GE(sprite, 0) << c.svgTag;
        EXPECT_EQ(r->spriteSize(sprite), c.size) << c.svgTag;
    }
}

TEST_F(RendererTest, RotationTurnsCounterClockwiseAndFlipMirrors) {
    // Left half red, right half green: where each half ends up shows the turn.
    const std::string halves = svg("0 0 20 20",
                                   "<rect width=\"10\" height=\"20\" fill=\"#ff0000\"/>"
                                   "<rect x=\"10\" width=\"10\" height=\"20\" fill=\"#00ff00\"/>");
    const Rgb red{255, 0, 0}, green{0, 255, 0};
    struct Case {
        float degrees;
        bool flipX;
        Rgb left, right, top, bottom;
    } cases[] = {
        {0, false, red, green, kSky, kSky},   {0, true, green, red, kSky, kSky},
        {90, false, kSky, kSky, green, red},  {-90, false, kSky, kSky, red, green},
        {180, false, green, red, kSky, kSky}, {90, true, kSky, kSky, red, green},
    };
    auto r = Renderer::offscreen(64, 64);
    const int sprite = r->loadSprite(write("halves.svg", halves));
    ASSERT_GE(sprite, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, flip " << c.flipX);
        r->beginFrame(kSkyColor);
        // A wide rectangle, so a quarter turn moves the halves above and below the centre.
        r->drawSprite(sprite, {12, 24, 40, 16}, c.degrees, Color::white(), c.flipX);
        auto f = finish(*r);
        EXPECT_TRUE(near(f->at(20, 32), c.left, 8)) << f->at(20, 32);
        EXPECT_TRUE(near(f->at(44, 32), c.right, 8)) << f->at(44, 32);
        EXPECT_TRUE(near(f->at(32, 16), c.top, 8)) << f->at(32, 16);
        EXPECT_TRUE(near(f->at(32, 48), c.bottom, 8)) << f->at(32, 48);
    }
}

TEST_F(RendererTest, LargeDrawIsRasterisedAtTheDrawnSize) {
    // A circle from a 10-unit viewBox drawn 200 px wide: stretching a small raster would
    // blur or step its edge by many pixels.
    auto r = Renderer::offscreen(220, 220);
    const int sprite = r->loadSprite(write(
        "dot.svg", svg("0 0 10 10", "<circle cx=\"5\" cy=\"5\" r=\"4.5\" fill=\"#203080\"/>")));
    r->beginFrame(kSkyColor);
    r->drawSprite(sprite, {10, 10, 200, 200}, 0, Color::white(), false);
    auto f = finish(*r);
    for (float angle = 0.1f; angle < 6.28f; angle += 0.35f) {
        auto probe = [&](float radius) {
            return f->at(int(110 + radius * std::cos(angle)), int(110 + radius * std::sin(angle)));
        };
        EXPECT_TRUE(near(probe(86), {0x20, 0x30, 0x80}, 6)) << angle << " " << probe(86);
        EXPECT_TRUE(near(probe(94), kSky, 6)) << angle << " " << probe(94);
    }
}

TEST_F(RendererTest, SoftEdgesHaveNoDarkFringe) {
    // White shapes on white: any pixel darker than white is a fringe from blending the
    // transparent texels' colour.
    auto r = Renderer::offscreen(160, 160);
    const int sprite =
        r->loadSprite(write("white.svg", svg("0 0 10 10",
                                             "<circle cx=\"5\" cy=\"5\" r=\"4.3\" fill=\"#fff\" "
                                             "fill-opacity=\"0.8\"/>")));
    for (float size : {9.7f, 37.3f, 101.f, 150.f}) {
        for (float degrees : {0.f, 30.f}) {
            SCOPED_TRACE(::testing::Message() << size << " px, " << degrees << " degrees");
            r->beginFrame(Color::white());
            r->drawSprite(sprite, {3.4f, 5.6f, size, size * 0.9f}, degrees, Color::white(), false);
            r->drawText("Ça va 最高", FontFace::Latin, 20, Color::white(), {0, 130, 160, 30},
                        HAlign::Left, VAlign::Top, false);
            auto f = finish(*r);
            int darkest = 255;
            for (int y = 0; y < f->h(); ++y)
                for (int x = 0; x < f->w(); ++x) {
                    const Rgb c = f->at(x, y);
                    darkest = std::min({darkest, c.r, c.g, c.b});
                }
            EXPECT_GE(darkest, 250);
        }
    }
}

TEST_F(RendererTest, TintAndFillBlendByAlpha) {
    auto r = Renderer::offscreen(32, 32);
    const int sprite = r->loadSprite(
        write("square.svg", svg("0 0 4 4", "<rect width=\"4\" height=\"4\" fill=\"#ffffff\"/>")));
    r->beginFrame(Color::black());
    r->drawSprite(sprite, {0, 0, 16, 32}, 0, {1, 0.5f, 0, 0.5f}, false);
    r->fillRect({16, 0, 16, 32}, Color::hex(0x0000ff));
    r->fillRect({16, 16, 16, 16}, Color::hex(0xff0000, 0.25f));
    auto f = finish(*r);
    EXPECT_TRUE(near(f->at(8, 16), {128, 64, 0})) << f->at(8, 16);
    EXPECT_TRUE(near(f->at(24, 8), {0, 0, 255})) << f->at(24, 8);
    EXPECT_TRUE(near(f->at(24, 24), {64, 0, 191})) << f->at(24, 24);
}

// Opaque sprites and fills are copied rather than blended when nothing shows through: the same
// texture must still fade by its tint, and a half-clear one must still blend at full tint.
TEST_F(RendererTest, OpaqueSpritesAndFillsCoverWhatIsBelowYetStillFade) {
    auto r = Renderer::offscreen(48, 16);
    const int solid = r->loadSprite(
        write("solid.svg", svg("0 0 4 4", "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/>")));
    const int glass = r->loadSprite(write(
        "glass.svg",
        svg("0 0 4 4", "<rect width=\"4\" height=\"4\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>")));
    r->beginFrame(Color::black());
    r->fillRect({0, 0, 48, 16}, Color::hex(0x0000ff));
    r->drawSprite(solid, {0, 0, 16, 16}, 0, Color::white(), false);
    r->drawSprite(solid, {16, 0, 16, 16}, 0, {1, 1, 1, 0.5f}, false);
    r->drawSprite(glass, {32, 0, 16, 16}, 0, Color::white(), false);
    r->fillRect({0, 12, 48, 4}, Color::hex(0x00ff00));
    auto f = finish(*r);
    EXPECT_TRUE(near(f->at(8, 6), {255, 0, 0})) << f->at(8, 6);
    EXPECT_TRUE(near(f->at(24, 6), {128, 0, 127})) << f->at(24, 6);
    EXPECT_TRUE(near(f->at(40, 6), {128, 0, 127})) << f->at(40, 6);
    for (int x : {8, 24, 40}) EXPECT_TRUE(near(f->at(x, 14), {0, 255, 0})) << f->at(x, 14);
}

// What the draw pass leaves out under an opaque cover rests on this answer: only a sprite with
// no see-through texel at the drawn size is opaque (a soft edge or a hole is not), and a
// handle that names nothing is not.
TEST_F(RendererTest, OnlyASpriteWithNoSeeThroughTexelIsOpaque) {
    auto r = Renderer::offscreen(32, 32);
    const int solid = r->loadSprite(
        write("solid.svg", svg("0 0 4 4", "<rect width=\"4\" height=\"4\" fill=\"#123456\"/>")));
    const int round = r->loadSprite(
        write("round.svg", svg("0 0 4 4", "<circle cx=\"2\" cy=\"2\" r=\"2\" fill=\"#123456\"/>")));
    const int faint = r->loadSprite(write(
        "faint.svg",
        svg("0 0 4 4", "<rect width=\"4\" height=\"4\" fill=\"#123456\" fill-opacity=\"0.98\"/>")));
    r->beginFrame(Color::black());
    EXPECT_TRUE(r->opaqueSprite(solid, {0, 0, 32, 32}));
    EXPECT_TRUE(r->opaqueSprite(solid, {-10, -10, 300, 300})) << "at another size too";
    EXPECT_FALSE(r->opaqueSprite(round, {0, 0, 32, 32}));
    EXPECT_FALSE(r->opaqueSprite(faint, {0, 0, 32, 32}));
    EXPECT_FALSE(r->opaqueSprite(-1, {0, 0, 32, 32}));
    EXPECT_FALSE(r->opaqueSprite(solid, {0, 0, 0, 32})) << "drawn at no size it covers nothing";
    r->endFrame();
}

TEST_F(RendererTest, ClipLimitsDrawingUntilCleared) {
    auto r = Renderer::offscreen(40, 40);
    const Rect left{0, 0, 20, 40}, empty{10, 10, 0, 0};
    const Rgb red{255, 0, 0};
    struct Case {
        const Rect* clip;
        Rgb atLeft, atRight;
    } cases[] = {{&left, red, kSky}, {&empty, kSky, kSky}, {nullptr, red, red}};
    for (const Case& c : cases) {
        r->beginFrame(kSkyColor);
        r->setClip(c.clip);
        r->fillRect({0, 0, 40, 40}, Color::hex(0xff0000));
        r->drawText("WWWW", FontFace::Latin, 30, Color::hex(0xff0000), {0, 0, 40, 40},
                    HAlign::Center, VAlign::Middle, false);
        auto f = finish(*r);
        EXPECT_TRUE(near(f->at(5, 5), c.atLeft)) << f->at(5, 5);
        EXPECT_TRUE(near(f->at(35, 35), c.atRight)) << f->at(35, 35);
    }
    r->setClip(nullptr);
}

TEST_F(RendererTest, UnreadableSpritesAreMinusOneAndDrawNothing) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
    } cases[] = {
        {"missing.svg", nullptr},
        {"notes.svg", "just some words"},
        {"nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"},
        {"broken.png", "\x89PNG\r\n\x1a\n"},
    };
    auto r = Renderer::offscreen(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.contents ? write(c.name, c.contents) : (dir_ / c.name).string();
        EXPECT_EQ(r->loadSprite(path), -1);
    }
    EXPECT_EQ(r->spriteSize(-1), Vec2(0, 0));
    EXPECT_EQ(r->spriteSize(7), Vec2(0, 0));
    r->beginFrame(kSkyColor);
    r->drawSprite(-1, {0, 0, 16, 16}, 0, Color::white(), false);
    r->drawSprite(7, {0, 0, 16, 16}, 45, Color::white(), true);
    auto f = finish(*r);
    EXPECT_EQ(f->ink(kSky).count, 0);
}

TEST_F(RendererTest, PngSpriteKeepsItsHandleAndPixelSize) {
    const Pixels block{6, 4, std::vector<uint32_t>(6 * 4, 0xff14c85a)};  // (20, 200, 90)
    const std::string path = (dir_ / "block.png").string();
    ASSERT_TRUE(writePng(path, block));

    auto r = Renderer::offscreen(32, 32);
    const int sprite = r->loadSprite(path);
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(r->loadSprite(path), sprite);
    EXPECT_EQ(r->spriteSize(sprite), Vec2(6, 4));
    r->beginFrame(kSkyColor);
    r->drawSprite(sprite, {4, 4, 24, 16}, 0, Color::white(), false);
    auto f = finish(*r);
    EXPECT_TRUE(near(f->at(16, 12), {20, 200, 90})) << f->at(16, 12);
    EXPECT_TRUE(near(f->at(16, 26), kSky)) << f->at(16, 26);
}

struct TextCase {
    FontFace face;
    const char* text;
    const char* first;  // two different characters of the text, drawn alone
    const char* second;
};

const TextCase kTextCases[] = {
    {FontFace::Latin, "Prête à jouer ? Ça va", "ê", "Ç"},
    {FontFace::Latin, "œuf élève", "œ", "è"},
    {FontFace::Japanese, "スコア 最高", "ス", "最"},
    {FontFace::Chinese, "最高分 游戏结束", "游", "戏"},
    {FontFace::Latin, "スコア 游戏", "コ", "游"},  // a Latin label given CJK falls back
};

TEST_F(RendererTest, TextOfEveryFaceInksItsBoxWithRealGlyphs) {
    auto r = Renderer::offscreen(400, 100);
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.text);
        const Vec2 size = r->measureText(c.text, c.face, 32);
        EXPECT_GT(size.x, 32);
        EXPECT_GT(size.y, 20);
        r->beginFrame(kSkyColor);
        r->drawText(c.text, c.face, 32, Color::hex(0x3a2410), {10, 10, 380, 80}, HAlign::Left,
                    VAlign::Top, false);
        auto f = finish(*r);
        const Frame::Ink ink = f->ink(kSky);
        EXPECT_GT(ink.count, 300);
        EXPECT_GE(ink.minX, 10);
        EXPECT_LE(ink.maxX, 390);
        EXPECT_LE(ink.maxY, 90);

        // A missing glyph draws the same box for every character; real ones differ.
        std::vector<Rgb> drawn[2];
        for (int i = 0; i < 2; ++i) {
            r->beginFrame(kSkyColor);
            r->drawText(i ? c.second : c.first, c.face, 48, Color::black(), {0, 0, 100, 100},
                        HAlign::Left, VAlign::Top, false);
            auto g = finish(*r);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) drawn[i].push_back(g->at(x, y));
        }
        int differing = 0;
        for (size_t k = 0; k < drawn[0].size(); ++k)
            differing += !near(drawn[0][k], drawn[1][k], 40);
        EXPECT_GT(differing, 60);
    }
}

TEST_F(RendererTest, WrappedTextStaysWithinTheBoxWidth) {
    struct Case {
        FontFace face;
        const char* text;
    } cases[] = {
        {FontFace::Latin, "Prête à jouer ? Ça va, petit canard, encore une fois"},
        {FontFace::Chinese, "最高分游戏结束。再来一次吧！最高分游戏结束"},
        {FontFace::Latin, "Supercalifragilisticexpialidocious"},  // one word, split anyway
    };
    auto r = Renderer::offscreen(300, 400);
    const Rect box{50, 10, 150, 380};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float lineHeight = r->measureText("A", c.face, 24).y;
        r->beginFrame(kSkyColor);
        r->drawText(c.text, c.face, 24, Color::black(), box, HAlign::Left, VAlign::Top, true);
        auto f = finish(*r);
        const Frame::Ink ink = f->ink(kSky);
        EXPECT_GE(ink.minX, 50);
        EXPECT_LE(ink.maxX, 201);
        EXPECT_GT(ink.maxY - ink.minY, 2 * lineHeight);  // it really took several lines
    }
}

TEST_F(RendererTest, WrapBreaksLatinTextAtSpacesNotInsideWords) {
    auto r = Renderer::offscreen(400, 200);
    const float twoWords = r->measureText("WWW WWW", FontFace::Latin, 30).x;
    // Room for two words and most of a third: splitting inside a word would fill the gap.
    const Rect box{10, 10, twoWords + r->measureText("WW", FontFace::Latin, 30).x, 180};
    const float lineHeight = r->measureText("W", FontFace::Latin, 30).y;
    r->beginFrame(kSkyColor);
    r->drawText("WWW WWW WWW WWW", FontFace::Latin, 30, Color::black(), box, HAlign::Left,
                VAlign::Top, true);
    auto f = finish(*r);
    const Area firstLine{0, 10, 400, int(lineHeight)};
    EXPECT_LE(f->ink(kSky, firstLine).maxX, box.x + twoWords + 2);
    EXPECT_GT(f->ink(kSky).maxY, box.y + lineHeight);
}

TEST_F(RendererTest, AlignmentPutsTextAgainstTheChosenEdges) {
    struct Case {
        HAlign h;
        VAlign v;
    } cases[] = {
        {HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Middle},
        {HAlign::Right, VAlign::Bottom}, {HAlign::Right, VAlign::Top},
        {HAlign::Left, VAlign::Bottom},  {HAlign::Center, VAlign::Top},
    };
    auto r = Renderer::offscreen(400, 300);
    const Rect box{40, 30, 320, 240};
    const float px = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.h) << " " << int(c.v));
        r->beginFrame(kSkyColor);
        r->drawText("HHHH", FontFace::Latin, px, Color::black(), box, c.h, c.v, false);
        auto f = finish(*r);
        const Frame::Ink ink = f->ink(kSky);
        ASSERT_GT(ink.count, 0);
        const float midX = (ink.minX + ink.maxX) / 2.f, midY = (ink.minY + ink.maxY) / 2.f;
        switch (c.h) {
            case HAlign::Left: EXPECT_NEAR(ink.minX, box.x, px * 0.2f); break;
            case HAlign::Center: EXPECT_NEAR(midX, box.x + box.w / 2, 3); break;
            case HAlign::Right: EXPECT_NEAR(ink.maxX, box.x + box.w, px * 0.2f); break;
        }
        switch (c.v) {
            case VAlign::Top: EXPECT_NEAR(ink.minY, box.y, px * 0.5f); break;
            case VAlign::Middle: EXPECT_NEAR(midY, box.y + box.h / 2, px * 0.2f); break;
            case VAlign::Bottom: EXPECT_NEAR(ink.maxY, box.y + box.h, px * 0.5f); break;
        }
        EXPECT_GE(ink.minY, box.y);
        EXPECT_LE(ink.maxY, box.y + box.h);
    }
}

TEST_F(RendererTest, LinesStackDownwardAtNewlines) {
    auto r = Renderer::offscreen(8, 8);
    const Vec2 one = r->measureText("abcd", FontFace::Latin, 30);
    const Vec2 two = r->measureText("ab\nabcd", FontFace::Latin, 30);
    EXPECT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.6f);
    EXPECT_GT(r->measureText("abcdabcd", FontFace::Latin, 30).x, one.x * 1.8f);
}

TEST_F(RendererTest, TextureCachesStayBounded) {
    auto r = Renderer::offscreen(200, 60);
    auto* sdl = dynamic_cast<SdlRenderer*>(r.get());
    ASSERT_NE(sdl, nullptr);
    for (int i = 0; i < 10000; ++i) {
        r->beginFrame(kSkyColor);
        r->drawText("Score " + std::to_string(i), FontFace::Latin, 24, Color::black(),
                    {0, 0, 200, 60}, HAlign::Left, VAlign::Top, false);
        r->endFrame();
    }
    EXPECT_LT(sdl->cachedTextures(), 2000u);
    auto f = finish(*r);
    EXPECT_GT(f->ink(kSky).count, 100);  // the newest label still draws

    // Big rasters of many sprites: the pixel bound evicts the oldest. (Each has a spot: a
    // sprite of one colour all over would be kept as a few texels.)
    std::vector<int> sprites;
    for (int i = 0; i < 60; ++i)
        sprites.push_back(r->loadSprite(
            write("s" + std::to_string(i) + ".svg",
                  svg("0 0 8 8", "<rect width=\"8\" height=\"8\" fill=\"#" +
                                     std::string(i % 2 ? "ff8000" : "0080ff") +
                                     "\"/><circle cx=\"4\" cy=\"4\" r=\"2\" fill=\"#ffffff\"/>"))));
    const size_t before = sdl->cachedTextures();
    for (int sprite : sprites) {
        r->beginFrame(kSkyColor);
        r->drawSprite(sprite, {-400, -400, 800, 800}, 0, Color::white(), false);
        r->endFrame();
    }
    EXPECT_LT(sdl->cachedTextures(), before + 45);
}

// A sprite growing frame by frame makes a texture at each size; what is kept follows the
// output's size, and the budget grows with it.
TEST_F(RendererTest, TexelsKeptFollowTheOutputSize) {
    const int sprite = 0;
    for (const int side : {64, 128}) {
        SCOPED_TRACE(side);
        auto r = Renderer::offscreen(side, side);
        auto* sdl = dynamic_cast<SdlRenderer*>(r.get());
        ASSERT_NE(sdl, nullptr);
        ASSERT_EQ(r->loadSprite(write("disc.svg", svg("0 0 10 10",
                                                      "<circle cx=\"5\" cy=\"5\" r=\"5\" "
                                                      "fill=\"#e0301e\"/>"))),
                  sprite);
        const size_t budget = SdlRenderer::kSpriteScreens * static_cast<size_t>(side) * side;
        size_t most = 0;
        for (int w = 8; w <= 2 * side; w += 8) {
            r->beginFrame(kSkyColor);
            r->drawSprite(sprite, {0, 0, float(w), float(w)}, 0, Color::white(), false);
            r->endFrame();
            // Only the texture this frame drew may stay past the budget, alone.
            if (sdl->cachedTextures() > 1) {
                EXPECT_LE(sdl->cachedTexels(), budget) << w;
            }
            most = std::max(most, sdl->cachedTexels());
        }
        EXPECT_GE(most, budget / 2);  // not thrown away early
        auto f = finish(*r);
        EXPECT_TRUE(near(f->at(side / 2, side / 2), {0xe0, 0x30, 0x1e}))
            << f->at(side / 2, side / 2);
    }
}

// A sprite that rasterises as one opaque colour is drawn from a few texels: the frames must look
// as they would with a full-size texture of it (a PNG of that colour, which stays as it is), and
// a sprite with any detail must keep it.
TEST_F(RendererTest, OneColourSpritesLookTheSameFromFewTexels) {
    const std::string veil = write(
        "veil.svg", svg("0 0 100 100", "<rect width=\"100\" height=\"100\" fill=\"#3080c0\"/>"));
    const std::string dotted =
        write("dotted.svg", svg("0 0 100 100",
                                "<rect width=\"100\" height=\"100\" fill=\"#3080c0\"/>"
                                "<circle cx=\"80\" cy=\"20\" r=\"1.5\" fill=\"#ffffff\"/>"));
    const std::string png = (dir_ / "veil.png").string();
    ASSERT_TRUE(writePng(png, Pixels{560, 560, std::vector<uint32_t>(560 * 560, 0xff3080c0u)}));
    // A draw big enough to show it one colour, then the big ones: past the frame, turned, faded.
    auto draw = [](const std::string& path) {
        auto r = Renderer::offscreen(520, 520);
        const int sprite = r->loadSprite(path);
        r->beginFrame(kSkyColor);
        r->drawSprite(sprite, {0, 0, 300, 300}, 0, Color::white(), false);
        r->endFrame();
        r->beginFrame(kSkyColor);
        r->drawSprite(sprite, {-20, -20, 560, 560}, 0, Color::white(), false);
        r->drawSprite(sprite, {60, 60, 400, 400}, 20, {1, 1, 1, 0.5f}, false);
        r->endFrame();
        Pixels out;
        EXPECT_TRUE(r->readPixels(out));
        return out;
    };
    EXPECT_EQ(draw(veil).argb, draw(png).argb);
    const Pixels withDot = draw(dotted);
    // The dot sits at (80, 20) of 100 in the big draw, under the faded one's corner-free part.
    const uint32_t dot = withDot.at(-20 + 448, -20 + 112);
    EXPECT_GT(dot & 0xff, 0xe0u) << std::hex << dot;
}

TEST_F(RendererTest, WorksAgainAfterAnotherRendererWasDestroyed) {
    const std::string path =
        write("dot.svg", svg("0 0 10 10", "<circle cx=\"5\" cy=\"5\" r=\"5\" fill=\"#ff00ff\"/>"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto r = Renderer::offscreen(200, 80);
        const int sprite = r->loadSprite(path);
        r->beginFrame(kSkyColor);
        r->drawSprite(sprite, {150, 20, 40, 40}, 0, Color::white(), false);
        r->drawText("Puddle 最高", FontFace::Latin, 30, Color::black(), {0, 0, 140, 80},
                    HAlign::Left, VAlign::Middle, false);
        auto f = finish(*r);
        EXPECT_TRUE(near(f->at(170, 40), {255, 0, 255})) << f->at(170, 40);
        EXPECT_GT(f->ink(kSky, Area{0, 0, 140, 80}).count, 200);
    }
}

TEST_F(RendererTest, SavePngReportsAnUnwritablePath) {
    auto r = Renderer::offscreen(8, 8);
    r->beginFrame(kSkyColor);
    r->endFrame();
    EXPECT_FALSE(r->savePng((dir_ / "no-such-folder" / "shot.png").string()));
}

// A renderer can outlive its run's fonts (a new run in the same process): what it laid out
// with the old library's files must not be looked up in the new one.
TEST_F(RendererTest, TextDrawsAfterTheRunsFontsAreReplaced) {
    auto r = Renderer::offscreen(400, 100);
    // Bold mathematical letters: none of the faces' own files has them, so the old library
    // added a file for them when it laid them out.
    const std::string text = "\U0001D400\U0001D401\U0001D402 A";
    const Vec2 size = r->measureText(text, FontFace::Latin, 32);  // laid out, not drawn yet
    RuntimeScope fresh;
    EXPECT_EQ(r->measureText(text, FontFace::Latin, 32), size);
    r->beginFrame(kSkyColor);
    r->drawText(text, FontFace::Latin, 32, Color::black(), {10, 10, 380, 80}, HAlign::Left,
                VAlign::Top, false);
    EXPECT_GT(finish(*r)->ink(kSky).count, 300);
}

}  // namespace
}  // namespace engine
