#pragma once
// The local games service's leaderboard screen: a panel over the game listing the best scores
// (rank, player, score, date) in the player's language, with a Back Button that closes it. It
// covers the screen and takes every touch until closed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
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

    // A score's day (local time) as the language writes it: "Dec 24, 2026", "24/12/2026",
    // "2026年12月24日"; English for a language none of the four.
    static std::string dateText(int64_t seconds, const std::string& language);
    static engine::FontFace dateFace(const std::string& language);

  private:
    void build();

    engine::GameObject* rows_ = nullptr;
    engine::Button* close_ = nullptr;
};
