#include "engine/core/Random.h"

namespace engine::random {
namespace {
Engine& gen() { return generator(); }
}  // namespace

void seed(uint64_t s) { gen().seed(s); }

int range(int a, int b) {
    if (b <= a) return a;
    // Not std::uniform_int_distribution: each standard library draws it its own way, and a seed
    // must replay the same game in every build (libstdc++ on the desktop, libc++ in the
    // browser). Lemire's reduction: the high half of a 32-bit draw times the span, with the few
    // draws that would favour some values thrown back.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t m = (gen()() >> 32) * span;
    if (static_cast<uint32_t>(m) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(m) < threshold) m = (gen()() >> 32) * span;
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

float range(float a, float b) {
    // A 24-bit draw divided by its maximum, so both ends are reachable.
    const uint64_t bits = gen()() >> 40;
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * u;
}

}  // namespace engine::random
