// The menu scene's logic per frame once the intro is over, and the way from the app's first
// scene to a usable menu.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"

namespace {
bool menuUsable(engine::Scene& s) {
    if (s.name() != "PP_MainMenu") return false;
    engine::GameObject* play = s.findAny("Play Button");
    return play && play->shownInHierarchy();
}
}  // namespace

// One frame of the main menu waiting for the player, its scenery moving and its music playing
// (no drawing).
static void BM_MenuFrame(benchmark::State& state) {
    Game g("PP_MainMenu");
    g.playUntil([&] { return menuUsable(g.scene()); }, 2000);
    g.botPlays = false;  // the menu waiting for the player, not a game started from it
    long frames = 0;
    g.gameAllocations = 0;
    for (auto _ : state) {
        g.frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g.gameAllocations) / static_cast<double>(frames);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// A returning player's start: the splash, its fades and the menu's full intro, frame by frame
// at 60 frames per second of game time. The counters say how much game time that takes; the
// benchmark's own time is what the computer spends on it.
static void BM_SplashToUsableMenu(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Game first("PP_Splash");  // writes the save file, so the next start skips the page
            first.playUntil(
                [&] { return engine::fileExists(engine::dataDir() + "/saveFile.json"); }, 2000);
        }
        state.ResumeTiming();
        Game g("PP_Splash");
        frames = 0;
        while (!menuUsable(g.scene()) && frames < 5000) {
            g.frame();
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game s"] = static_cast<double>(frames) / 60.0;
}
BENCHMARK(BM_SplashToUsableMenu)->Unit(benchmark::kMillisecond)->Iterations(3);
