// A window's sprite sizes not held yet: the frame draws the nearest held size of the sprite at
// once and the exact one when the worker has made it, and a sprite with nothing held is drawn
// exactly from its first frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/render/SdlRenderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Thin rings: each raster size scales to visibly different pixels.
const std::string kTarget =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\">"
    "<circle cx=\"20\" cy=\"20\" r=\"18\" fill=\"none\" stroke=\"#d04020\" stroke-width=\"0.7\"/>"
    "<circle cx=\"20\" cy=\"20\" r=\"13\" fill=\"none\" stroke=\"#2050c0\" stroke-width=\"0.5\"/>"
    "<circle cx=\"20\" cy=\"20\" r=\"8\" fill=\"none\" stroke=\"#20a040\" stroke-width=\"0.3\"/>"
    "<path d=\"M3 37 L37 3\" stroke=\"#000\" stroke-width=\"0.4\"/></svg>\n";

constexpr int kSide = 160;   // the output: a sprite budget of three times its pixels
constexpr int kAsked = 112;  // a size bucket of its own

class SpriteCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pp-sprites-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        svgPath_ = (dir_ / "target.svg").string();
        std::ofstream(svgPath_, std::ios::binary) << kTarget;
        setenv("PP_RASTER_DIR", (dir_ / "none").c_str(), 1);  // no build rasters
    }
    void TearDown() override {
        unsetenv("PP_RASTER_DIR");
        fs::remove_all(dir_);
    }

    struct Window {
        std::unique_ptr<Renderer> owner;
        SdlRenderer* r = nullptr;
        int sprite = -1;
    };
    Window open(bool offFrame) const {
        Window w;
        w.owner = Renderer::offscreen(kSide, kSide);
        w.r = dynamic_cast<SdlRenderer*>(w.owner.get());
        w.r->rasteriseOffFrame(offFrame);
        w.sprite = w.r->loadSprite(svgPath_);
        return w;
    }
    // One frame drawing the sprite `side` pixels square at the top left, read back.
    static Pixels frame(Window& w, int side) {
        w.r->beginFrame(Color::hex(0xf0f0e0));
        const float s = static_cast<float>(side);
        w.r->drawSprite(w.sprite, {0, 0, s, s}, 0, Color::white(), false);
        w.r->endFrame();
        Pixels out;
        EXPECT_TRUE(w.r->readPixels(out));
        return out;
    }
    // Frames drawing every size in `sides` until each is held, as a window's first frames do.
    static void hold(Window& w, const std::set<int>& sides) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (w.r->cachedTextures() < sides.size() && std::chrono::steady_clock::now() < giveUp) {
            w.r->beginFrame(Color::black());
            for (int side : sides) {
                const float s = static_cast<float>(side);
                w.r->drawSprite(w.sprite, {0, 0, s, s}, 0, Color::white(), false);
            }
            w.r->endFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(w.r->cachedTextures(), sides.size());
    }
    // The sprite at kAsked as drawn in place, the headless way.
    Pixels exact() const {
        Window w = open(false);
        return frame(w, kAsked);
    }
    // What a window holding only `side` draws when first asked for kAsked.
    Pixels scaledFrom(int side) const {
        Window w = open(true);
        hold(w, {side});
        return frame(w, kAsked);
    }

    fs::path dir_;
    std::string svgPath_;
};

TEST_F(SpriteCacheTest, ASpriteWithNothingHeldIsDrawnExactlyAtOnce) {
    Window w = open(true);
    EXPECT_EQ(frame(w, kAsked).argb, exact().argb);
}

TEST_F(SpriteCacheTest, ANewSizeShowsAHeldOneUntilTheWorkerHasMadeIt) {
    Window w = open(true);
    hold(w, {48});
    const Pixels wanted = exact();
    EXPECT_NE(frame(w, kAsked).argb, wanted.argb) << "the frame waited for the rasteriser";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Pixels drawn;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drawn = frame(w, kAsked);
    } while (drawn.argb != wanted.argb && std::chrono::steady_clock::now() < giveUp);
    EXPECT_EQ(drawn.argb, wanted.argb);
    EXPECT_EQ(w.r->cachedTextures(), 2u);
}

struct NearestCase {
    const char* name;
    std::set<int> held;
    int shown;  // the held size drawn scaled
    int other;  // a held size that must not be
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class SpriteCacheNearest : public SpriteCacheTest,
                           public ::testing::WithParamInterface<NearestCase> {};

TEST_P(SpriteCacheNearest, DrawsTheNearestHeldSize) {
    const NearestCase& c = GetParam();
    Window w = open(true);
    hold(w, c.held);
    const Pixels drawn = frame(w, kAsked);
    EXPECT_EQ(drawn.argb, scaledFrom(c.shown).argb);
    EXPECT_NE(drawn.argb, scaledFrom(c.other).argb);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SpriteCacheNearest,
    ::testing::Values(NearestCase{"SmallestLarger", {48, 160, 208}, 160, 208},
                      NearestCase{"SmallestLargerOverACloserSmaller", {104, 160}, 160, 104},
                      NearestCase{"ElseLargestSmaller", {48, 80}, 80, 48}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteCacheTest, ARasterCountsAgainstTheBudgetWhenItLands) {
    constexpr size_t kBudget = SdlRenderer::kSpriteScreens * kSide * kSide;
    Window w = open(true);
    hold(w, {48, 160});
    const size_t held = 48 * 48 + 160 * 160;
    ASSERT_EQ(w.r->cachedTexels(), held);
    // 224 square fits beside the 160 one but not beside both: the oldest makes room for it,
    // when it lands.
    frame(w, 224);
    EXPECT_EQ(w.r->cachedTexels(), held) << "a raster still being made was counted";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (w.r->cachedTexels() == held && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame(w, 224);
        EXPECT_LE(w.r->cachedTexels(), kBudget);
    }
    EXPECT_EQ(w.r->cachedTexels(), 160u * 160u + 224u * 224u);
}

}  // namespace
}  // namespace engine
