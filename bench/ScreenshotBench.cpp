// A screenshot of a game in full swing at 1080x1920, headless: drawing the frame off screen
// (the sprites' textures already made, as in any frame after the first) and writing it as a PNG.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace {

struct ShotGame {
    Game game{"PP_Panic", [] {
                  engine::screen().width = 1080;
                  engine::screen().height = 1920;
              }};
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::offscreen(1080, 1920);
    ShotGame() {
        game.playUntil([&] { return game.scene().findAllWithLabel("Ball").size() >= 2; }, 20000);
        engine::drawScene(game.scene(), *renderer);  // makes the textures
    }
};

void BM_ScreenshotDraw(benchmark::State& state) {
    ShotGame g;
    for (auto _ : state) engine::drawScene(g.game.scene(), *g.renderer);
}
BENCHMARK(BM_ScreenshotDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenshotPng(benchmark::State& state) {
    ShotGame g;
    const std::string path =
        (std::filesystem::temp_directory_path() / "pp-bench-shot.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(g.renderer->savePng(path));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
