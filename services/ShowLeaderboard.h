#pragma once
// The main menu's leaderboard button handler.
#include "engine/core/Component.h"

class ShowLeaderboard : public engine::Component {
  public:
    // Opens the games service's leaderboard screen, then logs it.
    void ShowLeaderboardUI();
};
