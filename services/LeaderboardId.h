#pragma once
// The one leaderboard every finished game's score goes to.
namespace services {
inline constexpr const char* kLeaderboardId = "puddle_panic_best_scores";
}  // namespace services
