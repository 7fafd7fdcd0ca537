// Laying out labels: a label drawn again (what every frame pays for each label on screen), and
// one laid out for the first time (a language change, a new score), with line breaking and the
// search for a size that fits.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/TextCache.h"

namespace {
const std::string kFrench = "Regarde une vidéo pour doubler l’XP de ta prochaine partie\u00a0!";
const std::string kJapanese =
    "おひさま色で、いつでも跳ねる準備ばっちり。どの池にも欠かせない一羽。";
}  // namespace

// A two-line French message in its 780 x 116 box, drawn again.
static void BM_TextFitCached(benchmark::State& state) {
    engine::TextCache cache(nullptr);
    uint64_t frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            cache.fit(kFrench, engine::FontFace::Latin, 38, 780, 116, true, ++frame));
}
BENCHMARK(BM_TextFitCached)->Unit(benchmark::kMicrosecond);

// A Japanese description laid out from nothing in a 760 x 150 box: each size tried breaks the
// text by the Unicode rules and measures its lines.
static void BM_TextFitCold(benchmark::State& state) {
    uint64_t frame = 0;
    for (auto _ : state) {
        engine::TextCache cache(nullptr);
        benchmark::DoNotOptimize(
            cache.fit(kJapanese, engine::FontFace::Japanese, 40, 760, 150, true, ++frame));
    }
}
BENCHMARK(BM_TextFitCold)->Unit(benchmark::kMicrosecond);
