#pragma once
// The local games service's leaderboard screen: a panel over the game listing the best scores
// (rank, player, score, date) with a close button. It covers the screen and takes every touch
// until closed.
#include <vector>

#include "engine/core/Component.h"
#include "services/LeaderboardEntry.h"

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

class LeaderboardPanel : public engine::Component {
  public:
    static constexpr int kRows = 10;
    static constexpr int kSortingOrder = 900;  // over the game's screens, under an advertisement

    // Opens the panel in `scene`, or refills the one already open there.
    static LeaderboardPanel& open(engine::Scene& scene,
                                  const std::vector<LeaderboardEntry>& entries);

    void fill(const std::vector<LeaderboardEntry>& entries);
    // Removes the panel (at the end of the frame).
    void close();
    engine::Button* closeButton() const { return close_; }

  private:
    void build();

    engine::GameObject* rows_ = nullptr;
    engine::Button* close_ = nullptr;
};
