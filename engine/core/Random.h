#pragma once
// The one seedable random source behind every draw of the game, so `--seed N` repeats a run.
#include <cstdint>
#include <random>

namespace engine::random {

using Engine = std::mt19937_64;
inline constexpr uint64_t kDefaultSeed = 0x5eed;
// The current run's generator (see engine/runtime/Runtime.h).
Engine& generator();

void seed(uint64_t seed);
// An integer from [a, b): never b. Returns a when the range is empty.
int range(int a, int b);
// A float from [a, b]: either end may come up.
float range(float a, float b);

}  // namespace engine::random
