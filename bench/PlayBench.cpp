// Cost of the play scene's game logic and physics per frame, and allocations in steady play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/BenchGame.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"

std::atomic<long> g_allocations{0};

void* operator new(size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
int score(engine::Scene& s) {
    auto* h = s.findWithLabel("Game Handler");
    return h ? h->getComponent<scoreHandler>()->score : 0;
}
}  // namespace

// One frame of a game in full swing: two balls, gems and killers in flight.
static void BM_PlayFrame(benchmark::State& state) {
    Game g;
    g.playUntil(
        [&] {
            return g.scene().findAllWithLabel("Ball").size() >= 2 &&
                   !g.scene().findAllWithLabel("Kill Collectable").empty();
        },
        20000);
    state.counters["balls"] = static_cast<double>(g.scene().findAllWithLabel("Ball").size());
    long frames = 0;
    g.gameAllocations = 0;
    for (auto _ : state) {
        g.frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g.gameAllocations) / static_cast<double>(frames);
    state.counters["score"] = score(g.scene());
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The game end and the game-over screen, from the hit to the shown buttons.
static void BM_GameOverSequence(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        state.PauseTiming();
        g.playUntil([&] { return score(g.scene()) >= 3; }, 20000);
        auto* end = g.scene().findWithLabel("Game Handler")->getComponent<gameOver>();
        state.ResumeTiming();
        end->GameOver();
        g.playUntil([&] { return g.scene().find("Play Again Button") != nullptr; }, 2000);
        state.PauseTiming();
        end->ResetLevel();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameOverSequence)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
