// The real play scene fitted to the window's shape: a window resized while the game runs shows
// what starting at that shape shows (the 9:16 view with its bars, the widening, the interface in
// the view's corners), nothing is drawn over the bars, and the widening measures the scene's own
// marker.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "effects/CameraProjectionSizeAdjuster.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "play/ballSpawner.h"
#include "tests/play/InPlay.h"

using engine::Rect;

namespace {

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << " x " << s.height; }

// Everything the fitting decides, in screen pixels where it lands on the window.
struct Fit {
    Rect viewport;  // normalised
    float orthographicSize = 0;
    Rect view;    // the camera's pixel rectangle
    Rect canvas;  // the interface's
    Rect wallet, pause;
};

void expectSameRect(const Rect& a, const Rect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.w, b.w, 1e-3) << what;
    EXPECT_NEAR(a.h, b.h, 1e-3) << what;
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.5f;  // half a pixel
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.w <= outer.x + outer.w + e && inner.y + inner.h <= outer.y + outer.h + e;
}

struct Fitting : InPlay {
    static void setScreen(Shape s) {
        engine::screen().width = s.width;
        engine::screen().height = s.height;
    }
    // A new play scene, started at the screen's present shape.
    void restart() {
        engine::scenes().load("PP_Panic");
        engine::scenes().applyPending();
        frames(2);
    }
    engine::Camera& camera() { return *scene().mainCamera; }
    Rect imageRect(const char* name) {
        engine::GameObject* o = scene().findAny(name);
        EXPECT_TRUE(o) << name;
        auto* img = o ? o->getComponent<engine::Image>() : nullptr;
        return img ? img->screenRect() : Rect{};
    }
    Fit fit() {
        return {camera().viewport,       camera().orthographicSize,
                camera().pixelRect(),    engine::Canvas::screenRect(),
                imageRect("Wallet Gem"), imageRect("Pause Button")};
    }
    // A world sprite's rectangle on the screen.
    Rect onScreen(const char* name) {
        engine::GameObject* o = scene().findAny(name);
        EXPECT_TRUE(o) << name;
        if (!o) return {};
        const Rect b = o->getComponent<engine::SpriteRenderer>()->bounds();
        const engine::Vec2 topLeft = camera().worldToScreen({b.x, b.y + b.h, 0});
        const engine::Vec2 bottomRight = camera().worldToScreen({b.x + b.w, b.y, 0});
        return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
};

struct Resize : Fitting, ::testing::WithParamInterface<Shape> {};

TEST_P(Resize, FitsAsStartingAtThatShape) {
    const Shape shape = GetParam();
    setScreen(shape);
    restart();
    const Fit started = fit();

    // The fixture's scene started at the default 540 x 960; the window changes while the game
    // runs, once in play and once paused (game time stopped), and the next frame is fitted.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "in play");
        setScreen({540, 960});
        restart();
        playThroughTheIntro();
        if (paused) {
            scene().find("Pause Button")->getComponent<engine::Button>()->click();
            frames(1);
            ASSERT_EQ(engine::time().timeScale, 0.f);
        }
        ASSERT_FLOAT_EQ(camera().viewport.w * camera().viewport.h, 1.f) << "no bars at 9:16";
        setScreen(shape);
        frames(1);
        const Fit resized = fit();
        expectSameRect(resized.viewport, started.viewport, "viewport");
        EXPECT_FLOAT_EQ(resized.orthographicSize, started.orthographicSize);
        expectSameRect(resized.view, started.view, "view");
        expectSameRect(resized.canvas, started.canvas, "canvas");
        expectSameRect(resized.wallet, started.wallet, "wallet");
        expectSameRect(resized.pause, started.pause, "pause button");

        // What that fitting looks like: a 9:16 view, the interface on it, its corners held by
        // the wallet (left) and the pause button (right), the whole row of pads in view.
        EXPECT_NEAR(resized.view.w / resized.view.h, 9.f / 16.f, 1e-3);
        expectSameRect(resized.canvas, resized.view, "the interface covers the view");
        const Rect& v = resized.view;
        EXPECT_TRUE(inside(resized.wallet, v));
        EXPECT_TRUE(inside(resized.pause, v));
        EXPECT_LT(resized.wallet.x + resized.wallet.w, v.x + v.w / 2);
        EXPECT_GT(resized.pause.x, v.x + v.w / 2);
        for (const Rect& corner : {resized.wallet, resized.pause})
            EXPECT_LT(corner.y + corner.h, v.y + v.h / 8);
        for (const char* pad : {"Lily Pad 1", "Lily Pad 5"})
            EXPECT_TRUE(inside(onScreen(pad), v)) << pad;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Resize,
                         ::testing::Values(Shape{400, 1100}, Shape{1000, 600}, Shape{1080, 2340}));

TEST_F(Fitting, BackToTheFirstShapeUndoesTheFitting) {
    const Fit first = fit();
    setScreen({1000, 600});
    frames(1);
    setScreen({540, 960});
    frames(1);
    const Fit again = fit();
    expectSameRect(again.viewport, first.viewport, "viewport");
    EXPECT_FLOAT_EQ(again.orthographicSize, first.orthographicSize);
    expectSameRect(again.view, first.view, "view");
    expectSameRect(again.wallet, first.wallet, "wallet");
}

struct Bars : Fitting, ::testing::WithParamInterface<Shape> {};

// Frames drawn after a resize, in play and paused (the pause veil is wider than the screen):
// every pixel outside the view is the bars' black, and the view itself is drawn to its edges.
TEST_P(Bars, NothingIsDrawnOverTheBars) {
    const Shape shape = GetParam();
    playThroughTheIntro();
    frames(30);  // the clouds drift, the reeds sway
    setScreen(shape);
    frames(1);
    auto renderer = engine::Renderer::offscreen(shape.width, shape.height);
    ASSERT_TRUE(renderer);
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "in play");
        if (paused) {
            scene().find("Pause Button")->getComponent<engine::Button>()->click();
            frames(20);
        }
        engine::drawScene(scene(), *renderer);
        const std::string path = engine::dataDir() + "/frame.png";
        ASSERT_TRUE(renderer->savePng(path));
        engine::Pixels px;
        ASSERT_TRUE(engine::readPng(path, px));
        ASSERT_EQ(px.width, shape.width);
        ASSERT_EQ(px.height, shape.height);

        const Rect v = camera().pixelRect();
        const int x0 = static_cast<int>(std::lround(v.x)),
                  x1 = static_cast<int>(std::lround(v.x + v.w));
        const int y0 = static_cast<int>(std::lround(v.y)),
                  y1 = static_cast<int>(std::lround(v.y + v.h));
        int overBars = 0, viewEdgeBlack = 0;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x) {
                const bool black = (px.at(x, y) & 0xffffff) == 0;
                const bool inView = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (!inView && !black) ++overBars;
                const bool edge = inView && (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1);
                if (edge && black) ++viewEdgeBlack;
            }
        EXPECT_EQ(overBars, 0) << "pixels drawn over the bars";
        EXPECT_EQ(viewEdgeBlack, 0) << "the view is not drawn to its edges";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Bars,
                         ::testing::Values(Shape{1000, 600}, Shape{400, 1100}, Shape{1080, 2340}));

// The widening looks at the view's left edge; the scene's marker is the outer edge of a ball at
// the left spawn point. With the 9:16 bars the view is 18 units wide at every shape, so the
// marker is in view and the scene's own size stays; a marker the view would cut is brought in
// by the next fitting.
TEST_F(Fitting, TheWideningMeasuresTheScenesMarkerAtNarrowShapes) {
    engine::GameObject& marker = *scene().findAny("Camera Edge Marker");
    ASSERT_TRUE(scene().findComponent<CameraProjectionSizeAdjuster>());
    const float spawnX = scene().findComponent<ballSpawner>()->spawnLocation1->position().x;
    EXPECT_LT(marker.position().x, spawnX) << "the marker stands beyond the left spawn point";

    for (const Shape narrow : {Shape{400, 1100}, Shape{1080, 2340}}) {
        SCOPED_TRACE(testing::PrintToString(narrow));
        setScreen(narrow);
        frames(1);
        const float leftEdge = camera().screenToWorld({0, 0}).x;
        EXPECT_GE(marker.position().x, leftEdge) << "the marker is in view";
        EXPECT_FLOAT_EQ(camera().orthographicSize, 16);

        // Half a ball further out than the view reaches: the fitting widens in its steps of
        // 0.5 to the first size whose half width (9/16 of it) reaches the marker.
        log.clear();
        const engine::Vec3 at = marker.localPosition;
        marker.localPosition = {leftEdge - 0.9f, at.y, at.z};
        setScreen({narrow.width + 1, narrow.height});
        frames(1);
        const float needed = (0.9f - leftEdge) / 0.5625f;
        EXPECT_GE(camera().orthographicSize, needed);
        EXPECT_LT(camera().orthographicSize - 0.5f, needed);
        EXPECT_EQ(log, std::vector<std::string>{"16"}) << "the size before the fitting";
        EXPECT_GE(marker.position().x, camera().screenToWorld({0, 0}).x);

        marker.localPosition = at;
        setScreen({540, 960});
        frames(1);
        EXPECT_FLOAT_EQ(camera().orthographicSize, 16);
    }
}

}  // namespace
