// The skin menu: a frame of the carousel while a fling runs (with the game's own rows and with
// 200 skins in each), building those rows, and one whole capsule draw.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
#include "data/AssetRegistry.h"
#include "data/BallListObject.h"
#include "data/BallObject.h"
#include "data/DuckListObject.h"
#include "data/DuckObject.h"
#include "data/InventoryObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "skins/SkinSelectionMenu.h"

namespace {

// The menu, its intro over, left to the benchmark's own hands.
struct InMenu {
    Game g;
    explicit InMenu(const std::function<void()>& beforeLoad = {}) : g("PP_MainMenu", beforeLoad) {
        g.playUntil([&] { return usable("Play Button"); }, 2000);
        g.botPlays = false;
    }
    engine::Scene& scene() { return g.scene(); }
    engine::Vec2 centreOf(const std::string& name) {
        engine::GameObject* o = scene().find(name);
        if (!o) return {};
        const engine::Rect r = o->getComponent<engine::Image>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    bool usable(const std::string& name) {
        engine::GameObject* o = scene().find(name);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        return image && button && button->interactable &&
               engine::UiEvents::hit(scene(), centreOf(name)) == image;
    }
    void tap(const std::string& name) {
        const engine::Vec2 at = centreOf(name);
        engine::input().pressTouch(1, at);
        g.frame();
        engine::input().releaseTouch(1, at);
        g.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) g.frame();
    }
    // A quick flick across the duck row, toward its far end or back.
    void flick(bool left) {
        engine::GameObject* mark = scene().find("Skin Center");
        const engine::Vec2 from = engine::Canvas::toScreen(mark->position());
        const float dx = (left ? -1.f : 1.f) * 0.3f * engine::screen().width;
        engine::input().pressTouch(1, from);
        g.frame();
        for (int i = 1; i <= 3; ++i) {
            engine::input().moveTouch(1, {from.x + dx * static_cast<float>(i) / 3, from.y});
            g.frame();
        }
        engine::input().releaseTouch(1, {from.x + dx, from.y});
        g.frame();
    }
};

// Rows of `perRow` skins: the catalogue's own, and copies of them under new names.
void growRows(size_t perRow) {
    data::AssetRegistry& a = data::assets();
    const std::vector<DuckObject*> ducks = a.duckList().duckSkins;
    const std::vector<BallObject*> balls = a.ballList().ballSkins;
    for (size_t i = ducks.size(); i < perRow; ++i) {
        auto copy = std::make_unique<DuckObject>(*ducks[i % ducks.size()]);
        copy->skinName += " " + std::to_string(i);
        a.duckList().duckSkins.push_back(&a.addDuckSkin(std::move(copy)));
    }
    for (size_t i = balls.size(); i < perRow; ++i) {
        auto copy = std::make_unique<BallObject>(*balls[i % balls.size()]);
        copy->skinName += " " + std::to_string(i);
        a.ballList().ballSkins.push_back(&a.addBallSkin(std::move(copy)));
    }
    a.finishCatalogue(a.defaultDuck(), a.defaultBall(), a.mcGooseDuck(), a.mcGooseBall());
}

void flingFrames(benchmark::State& state, size_t perRow) {
    InMenu m([perRow] {
        if (perRow) growRows(perRow);
    });
    m.tap("Skins Button");
    m.frames(90);
    long frames = 0;
    bool left = true;
    for (auto _ : state) {
        state.PauseTiming();
        m.flick(left);
        left = !left;
        state.ResumeTiming();
        for (int i = 0; i < 30; ++i) m.g.frame();  // the row coasting, then centring
        frames += 30;
    }
    state.counters["frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["icons"] = static_cast<double>(
        m.scene().findComponent<SkinSelectionMenu>(true)->duckGameObjects.size());
}
}  // namespace

// One frame of the skin menu while a fling runs and the row centres again (logic and physics).
static void BM_SkinMenuFlingFrame(benchmark::State& state) { flingFrames(state, 0); }
BENCHMARK(BM_SkinMenuFlingFrame)->Unit(benchmark::kMillisecond);

// The same with 200 skins in each row.
static void BM_SkinMenuFlingFrame200(benchmark::State& state) { flingFrames(state, 200); }
BENCHMARK(BM_SkinMenuFlingFrame200)->Unit(benchmark::kMillisecond);

// Opening the skin frame on rows of 200 skins each: the rows are built when it first shows.
static void BM_BuildRowsOf200(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<InMenu>([] { growRows(200); });
        m->tap("Skins Button");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The switch shows the frame once the screen is dark; the rows build in that frame.
        while (!m->scene().find("Duck Skins")) m->g.frame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.counters["worst ms"] = worst;
}
BENCHMARK(BM_BuildRowsOf200)->Unit(benchmark::kMillisecond)->Iterations(5);

// One whole capsule draw, from the crank to the reveal's OK, at 60 frames per second of game
// time: the computer's share of it.
static void BM_CapsuleDraw(benchmark::State& state) {
    InMenu m;
    m.tap("Capsule Button");
    m.frames(90);
    long frames = 0;
    for (auto _ : state) {
        data::assets().inventory().gameCurrency = 500;
        m.tap("Crank Button");
        while (!m.usable("Capsule") && frames < 100000) m.g.frame(), ++frames;
        m.tap("Capsule");
        while (!m.usable("Skin OK Button") && frames < 100000) m.g.frame(), ++frames;
        m.tap("Skin OK Button");
        while (!m.usable("Crank Button") && frames < 100000) m.g.frame(), ++frames;
    }
    state.counters["frames/draw"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CapsuleDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
