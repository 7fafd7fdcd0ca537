// The texture caches' bookkeeping of what they push out: the window's renderer gives freed heap
// memory back after the caches have turned over so many texels, so the count must hold what
// went over the bounds, and nothing replaced or kept.
#include <gtest/gtest.h>

#include <vector>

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

// Room is made for a texture before it is built, so its raster never sits beside all it
// displaces: the same entries go as its insert would push out, and the insert then pushes out
// nothing more.
TEST(LruCache, MakingRoomFirstEvictsWhatTheInsertWould) {
    struct Case {
        const char* name;
        size_t cost;
        uint64_t frame;
        bool fourthEntry;  // one more, newest, of cost 1: the cache holds its four
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"fits", 10, 5, false, {1, 2, 3}},
        {"over the cost: the oldest go", 70, 5, false, {3}},
        {"this frame's entries stay within twice the cost", 70, 2, false, {2, 3}},
        {"past twice the cost this frame's go too", 150, 2, false, {3}},
        {"over the entry count", 1, 5, true, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool first : {false, true}) {
            LruCache<int, int> cache(4, 100);
            cache.insert(1, 1, 30, 1);
            cache.insert(2, 2, 30, 2);
            cache.insert(3, 3, 30, 2);
            if (c.fourthEntry) cache.insert(0, 0, 1, 2);
            if (first) {
                cache.makeRoom(c.cost, c.frame);
                const size_t evicted = cache.evicted();
                cache.insert(9, 9, c.cost, c.frame);
                EXPECT_EQ(cache.evicted(), evicted) << "the insert pushed out more";
            } else {
                cache.insert(9, 9, c.cost, c.frame);
            }
            std::vector<int> kept;
            for (int key : {0, 1, 2, 3})
                if (cache.find(key, c.frame)) kept.push_back(key);
            EXPECT_EQ(kept, c.kept) << (first ? "room made first" : "insert alone");
            EXPECT_NE(cache.find(9, c.frame), nullptr);
        }
    }
}

}  // namespace
}  // namespace engine
