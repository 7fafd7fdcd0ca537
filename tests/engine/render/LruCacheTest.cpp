// The texture caches' bookkeeping of what they push out: the window's renderer gives freed heap
// memory back after the caches have turned over so many texels, so the count must hold what
// went over the bounds, and nothing replaced or kept.
#include <gtest/gtest.h>

#include "engine/render/LruCache.h"

namespace engine {
namespace {

TEST(LruCache, EvictedCountsOnlyWhatTheBoundsPushedOut) {
    LruCache<int, int> cache(3, 100);  // three entries, a cost of 100
    cache.insert(1, 1, 40, 1);
    cache.insert(2, 2, 40, 1);
    EXPECT_EQ(cache.evicted(), 0u);
    cache.insert(2, 2, 30, 2);  // replaced: nothing pushed out
    EXPECT_EQ(cache.evicted(), 0u);
    cache.insert(3, 3, 50, 3);  // 120 > 100: the oldest (1, cost 40) goes
    EXPECT_EQ(cache.evicted(), 40u);
    EXPECT_EQ(cache.find(1, 3), nullptr);
    cache.insert(4, 4, 5, 4);
    cache.insert(5, 5, 5, 4);  // a fourth entry: the oldest (2, cost 30) goes
    EXPECT_EQ(cache.evicted(), 70u);
    cache.insert(6, 6, 90, 4);  // 150: 3 goes; 4 and 5 were used in this frame and stay
    EXPECT_EQ(cache.evicted(), 120u);
    EXPECT_NE(cache.find(4, 4), nullptr);
    EXPECT_EQ(cache.cost(), 100u);
    cache.insert(7, 7, 150, 4);        // past twice the budget this frame's entries go too
    EXPECT_EQ(cache.evicted(), 215u);  // 5 and 6; 4, used this frame, fits within twice
    EXPECT_EQ(cache.cost(), 155u);
    cache.clear();
    EXPECT_EQ(cache.evicted(), 215u) << "clearing is not the bounds at work";
}

}  // namespace
}  // namespace engine
