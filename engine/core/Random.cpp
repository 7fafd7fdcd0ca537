#include "engine/core/Random.h"

namespace engine::random {
namespace {
Engine& gen() { return generator(); }
}  // namespace

void seed(uint64_t s) { gen().seed(s); }

int range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen());
}

float range(float a, float b) {
    // A 24-bit draw divided by its maximum, so both ends are reachable.
    const uint64_t bits = gen()() >> 40;
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * u;
}

}  // namespace engine::random
