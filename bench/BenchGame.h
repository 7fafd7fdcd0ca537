#pragma once
// A whole game run for the benchmarks: a fresh runtime with the game's scenes, the bot, and
// the frame loop the program runs (without drawing), counting the game's own allocations.
#include <atomic>
#include <chrono>
#include <functional>

#include "app/AppFolders.h"
#include "app/Autoplay.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "scenes/Scenes.h"

// Heap allocations so far: every malloc, calloc, realloc and aligned allocation, operator new's
// included (PlayBench.cpp puts a counter in front of the C library's allocator), of the whole
// process and of the calling thread.
extern std::atomic<long> g_allocations;
extern thread_local long t_allocations;
// True on this thread while the game's own frame runs (not the bot's turn before it).
extern thread_local bool t_inFrame;

struct Game {
    engine::RuntimeScope run;  // first: the whole game ends with it
    Autoplay bot{1.0f};
    bool botPlays = true;  // off to time a scene left alone
    // `beforeLoad` runs in the fresh run before its first scene is built.
    explicit Game(const char* firstScene = "PP_Panic",
                  const std::function<void()>& beforeLoad = {}) {
        run.runtime().folders = puddlePanicFolders();
        engine::setLogSink([](std::string_view) {});
        engine::setDataDirOverride("/tmp/pp-bench-data");
        engine::random::seed(7);
        registerScenes();
        if (beforeLoad) beforeLoad();
        engine::scenes().load(firstScene);
        engine::scenes().applyPending();
    }
    engine::Scene& scene() { return *engine::scenes().current(); }
    // Made by the game's frame itself on its own thread, not by the bot that plays it.
    long gameAllocations = 0;
    // Made on other threads while the frame ran: the writer threads' work for the last game end
    // (the save's write, the leaderboard's insert), which is not the frame's.
    long otherThreadAllocations = 0;
    // Wall time of the last frame's update and end of frame (the bot and the input left out).
    std::chrono::steady_clock::duration lastFrame{};
    void frame() {
        if (botPlays) bot.act(scene(), engine::input());
        const long before = t_allocations, allBefore = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        t_inFrame = true;
        scene().update(1.f / 60.f);
        scene().endFrame();
        t_inFrame = false;
        lastFrame = std::chrono::steady_clock::now() - start;
        gameAllocations += t_allocations - before;
        otherThreadAllocations += (g_allocations.load() - allBefore) - (t_allocations - before);
        engine::input().nextFrame();
        engine::scenes().applyPending();
    }
    // Plays until the field holds what the benchmark wants (or gives up).
    bool playUntil(auto done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
};
