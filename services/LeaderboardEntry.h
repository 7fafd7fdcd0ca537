#pragma once
// One reported score as a leaderboard lists it.
#include <cstdint>
#include <string>

struct LeaderboardEntry {
    int rank = 0;  // 1 = best
    std::string playerName;
    int64_t score = 0;
    int64_t reportedAt = 0;  // seconds since 1970 (UTC)
};

// The player's own place on a board: their best score and its rank.
struct OwnPlace {
    int rank = 0;
    int64_t score = 0;
};
