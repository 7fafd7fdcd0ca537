#pragma once
// Frame and game time. One clock for the whole run: the time scale survives scene changes.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled frame time, seconds
    float unscaledDeltaTime = 0;  // real frame time
    double time = 0;              // scaled time since the scene started
    double unscaledTime = 0;
    float timeScale = 1;  // 0 pauses game time, physics and game-time waits
    uint64_t frameCount = 0;
    static constexpr float fixedDeltaTime = 0.02f;
};

Time& time();  // the current run's (see engine/runtime/Runtime.h)

}  // namespace engine
