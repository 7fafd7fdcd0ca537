#pragma once
// The games services' leaderboard screen: a panel over the game listing the best scores
// (rank, player, score, date) in the player's language, with a Back Button that closes it. It
// covers the screen and takes every touch until closed. The online board's screen also says
// which board it shows and the player's own place on it, and fills in what another thread
// fetched in a frame.
#include <cstdint>
#include <functional>
#include <optional>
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
    static constexpr int kMostRows = 20;       // an online board's top; more than kRows go narrower
    static constexpr int kSortingOrder = 900;  // over the game's screens, under an advertisement

    // Opens the panel in `scene`, or refills the one already open there.
    static LeaderboardPanel& open(engine::Scene& scene,
                                  const std::vector<LeaderboardEntry>& entries);

    // Shows the first `slots` entries: kRows, or kMostRows in rows of half the height.
    void fill(const std::vector<LeaderboardEntry>& entries, int slots = kRows);

    // The line under the title saying which board the rows are from.
    enum class BoardLine { None, Loading, Online, ThisComputer };
    void showBoardLine(BoardLine line);
    // "You: #4 · 312" under the rows; nothing when the player has no place there.
    void showOwnPlace(const std::optional<OwnPlace>& place);
    static std::string ownPlaceText(const OwnPlace& place, const std::string& language);

    // Asked in every frame while the panel is open, until it answers true: how something that
    // comes from another thread reaches the screen inside a frame.
    std::function<bool(LeaderboardPanel&)> awaiting;
    void update() override;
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
    engine::GameObject* boardLine_ = nullptr;
    engine::GameObject* ownPlace_ = nullptr;
    engine::Button* close_ = nullptr;
};
