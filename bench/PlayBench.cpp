// Cost of the play scene's game logic and physics per frame, beside a bare Box2D world with the
// same bodies; the frame in which a game ends; allocations in steady play.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>

#include "bench/BareWorld.h"
#include "bench/BenchGame.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/BackgroundWriter.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"
#include "services/LocalGamesService.h"
#include "services/PlayGamesServices.h"

std::atomic<long> g_allocations{0};
// The calling thread's share: what the frame's own thread allocates, while the writer threads
// may be allocating beside it.
thread_local long t_allocations = 0;

// With PP_TRACE_ALLOCS set, BM_PlayFrame prints the call stack of each allocation it counts from
// the second game on (resolve the addresses with addr2line), to find where each one comes from.
thread_local bool t_trace = false;
thread_local bool t_inFrame = false;
namespace {
// The stacks of one frame's allocations, kept until the frame turns out to be a timed one.
struct Stack {
    void* frames[24];
    int depth;
};
Stack g_stacks[64];
int g_stackCount = 0;
void traced() {
    if (!t_trace || !t_inFrame || g_stackCount == 64) return;
    t_trace = false;  // backtrace may allocate the first time
    Stack& s = g_stacks[g_stackCount++];
    s.depth = backtrace(s.frames, 24);
    t_trace = true;
}
void printStacks() {
    for (int i = 0; i < g_stackCount; ++i) {
        static const char kMark[] = "--- allocation\n";
        (void)!write(2, kMark, sizeof kMark - 1);
        backtrace_symbols_fd(g_stacks[i].frames, g_stacks[i].depth, 2);
    }
    g_stackCount = 0;
}
}  // namespace

// Every heap allocation of the process goes through these, the C library's and SDL's as well as
// operator new's; free needs no counter.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    traced();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    traced();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    traced();
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    traced();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, size_t alignment, size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int score(engine::Scene& s) {
    auto* h = s.findWithLabel("Game Handler");
    return h ? h->getComponent<scoreHandler>()->score : 0;
}

bool gameEnded(engine::Scene& s) {
    auto* h = s.findWithLabel("Game Handler");
    auto* end = h ? h->getComponent<gameOver>() : nullptr;
    return !end || end->gameHasEnded;
}

// A game in full swing: two balls and at least one gem or killer falling, the game not over.
bool inFlight(engine::Scene& s) {
    return !gameEnded(s) && s.findAllWithLabel("Ball").size() >= 2 &&
           s.findAllWithLabel("Kill Collectable").size() + s.findAllWithLabel("Gem").size() > 0;
}

// Plays on (untimed) until the field is in full swing again; false if it never gets there.
bool untilInFlight(Game& g) {
    return g.playUntil([&] { return inFlight(g.scene()); }, 20000);
}

// Apart, so that a profiler can tell the frames the benchmark times from those it plays on.
[[gnu::noinline]] void timedFrame(Game& g) { g.frame(); }

// The bare world is copied afresh this often, so it keeps to the game's field rather than
// drifting on alone; the first step of a copy builds its contacts and is not timed.
constexpr int kStepsPerCopy = 25;

struct Bare {
    BareWorld bare;
    int sinceCopy = kStepsPerCopy;
    void refresh(engine::Scene& s) {
        if (sinceCopy < kStepsPerCopy) return;
        bare.copyFrom(s.physics().box2d());
        bare.step();
        sinceCopy = 0;
    }
    [[gnu::noinline]] Clock::duration timedStep() {
        const auto start = Clock::now();
        bare.step();
        ++sinceCopy;
        return Clock::now() - start;
    }
};
}  // namespace

// One frame of a game in full swing, timed only while two balls and a gem or killer are in the
// field (a frame in which the game ends is BM_GameEndFrame's, and is left out here); after each,
// one step of a bare Box2D world holding copies of the field's bodies, so `x_bare_step` (frame
// time over bare step time) comes from the same run.
static void BM_PlayFrame(benchmark::State& state) {
    Game g;
    Bare bare;
    double frameSeconds = 0, bareSeconds = 0;
    long frames = 0, allocations = 0, endings = 0;
    long otherThreads = 0;                       // the writers' allocations while a timed frame ran
    long laterFrames = 0, laterAllocations = 0;  // from the second game on
    const bool trace = std::getenv("PP_TRACE_ALLOCS") != nullptr;
    for (auto _ : state) {
        for (;;) {
            if (!inFlight(g.scene())) {
                bare.sinceCopy = kStepsPerCopy;
                if (!untilInFlight(g)) {
                    state.SkipWithError("the field never held two balls and a collectable");
                    return;
                }
            }
            bare.refresh(g.scene());
            const long before = g.gameAllocations, otherBefore = g.otherThreadAllocations;
            t_trace = trace && endings > 0;
            g_stackCount = 0;
            timedFrame(g);
            t_trace = false;
            if (gameEnded(g.scene())) {  // the hit came in this frame
                ++endings;
                continue;
            }
            allocations += g.gameAllocations - before;
            otherThreads += g.otherThreadAllocations - otherBefore;
            if (trace) printStacks();
            if (endings > 0) {
                ++laterFrames;
                laterAllocations += g.gameAllocations - before;
            }
            break;
        }
        frameSeconds += seconds(g.lastFrame);
        bareSeconds += seconds(bare.timedStep());
        ++frames;
        state.SetIterationTime(seconds(g.lastFrame));
    }
    const double n = static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["allocs/frame other threads"] = static_cast<double>(otherThreads) / n;
    state.counters["allocs/frame 2nd game on"] =
        laterFrames ? static_cast<double>(laterAllocations) / static_cast<double>(laterFrames) : 0;
    state.counters["x_bare_step"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0;
    state.counters["bare_step_us"] = bareSeconds / n * 1e6;
    state.counters["bodies"] = bare.bare.bodies();
    state.counters["games_ended"] = static_cast<double>(endings);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// One step of the bare Box2D world alone: the same bodies as the field in full swing, copied
// afresh every few steps.
static void BM_BareBox2DStep(benchmark::State& state) {
    Game g;
    Bare bare;
    for (auto _ : state) {
        if (bare.sinceCopy >= kStepsPerCopy) {
            if (!untilInFlight(g)) {
                state.SkipWithError("the field never held two balls and a collectable");
                return;
            }
            bare.refresh(g.scene());
            g.frame();  // the field moves on between copies
        }
        state.SetIterationTime(seconds(bare.timedStep()));
    }
    state.counters["bodies"] = bare.bare.bodies();
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The frame in which a game ends: the hit's handler (the save and the score report among its
// work) and the rest of that frame. The writer threads are idle when the hit comes; the write,
// flush and rename of the save and the SQLite insert they then do are off the frame, and their
// allocations are counted apart.
static void BM_GameEndFrame(benchmark::State& state) {
    Game g;
    long allocations = 0, offFrame = 0;
    double worst = 0;
    const auto writersIdle = [] {
        engine::backgroundWriter().wait();
        if (auto* local = dynamic_cast<LocalGamesService*>(&PlayGamesServices::activePlatform()))
            local->wait();
    };
    for (auto _ : state) {
        g.playUntil([&] { return score(g.scene()) >= 3; }, 20000);
        auto* end = g.scene().findWithLabel("Game Handler")->getComponent<gameOver>();
        writersIdle();
        const long allBefore = g_allocations.load();
        const long before = t_allocations;
        const auto start = Clock::now();
        end->GameOver();
        const auto hit = Clock::now() - start;
        const long hitAllocations = t_allocations - before;
        g.bot.act(g.scene(), engine::input());  // as Game::frame, the bot left out of the count
        const long frameBefore = t_allocations;
        const auto frameStart = Clock::now();
        g.scene().update(1.f / 60.f);
        g.scene().endFrame();
        const auto frame = Clock::now() - frameStart;
        allocations += hitAllocations + (t_allocations - frameBefore);
        engine::input().nextFrame();
        engine::scenes().applyPending();
        writersIdle();
        offFrame += (g_allocations.load() - allBefore) - (t_allocations - before);
        const double took = seconds(hit + frame);
        worst = std::max(worst, took);
        state.SetIterationTime(took);
        g.playUntil([&] { return g.scene().find("Play Again Button") != nullptr; }, 2000);
        end->ResetLevel();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["allocs off the frame"] = static_cast<double>(offFrame) / n;
    state.counters["max ms"] = worst * 1e3;
}
BENCHMARK(BM_GameEndFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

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

// Every frame of play from the second game on, as the bot plays them: the game start with its
// ball, the second ball's arrival, the drops, not only the frames BM_PlayFrame times (the frame
// in which a game ends and the game-over screen after it are left out). `allocs/frame` counts
// the frame's own thread; PP_TRACE_ALLOCS prints the call stack of each.
static void BM_PlayAllocations(benchmark::State& state) {
    Game g;
    const bool trace = std::getenv("PP_TRACE_ALLOCS") != nullptr;
    long endings = 0, frames = 0, allocations = 0;
    for (auto _ : state) {
        const bool over = gameEnded(g.scene());
        const long before = g.gameAllocations;
        t_trace = trace && endings > 0;
        g_stackCount = 0;
        g.frame();
        t_trace = false;
        state.SetIterationTime(seconds(g.lastFrame));
        if (over) continue;
        if (gameEnded(g.scene())) {
            ++endings;
            continue;
        }
        if (endings == 0) continue;
        if (trace) printStacks();
        ++frames;
        allocations += g.gameAllocations - before;
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["frames of play"] = static_cast<double>(frames);
    state.counters["games_ended"] = static_cast<double>(endings);
}
BENCHMARK(BM_PlayAllocations)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200000);

BENCHMARK_MAIN();
