#pragma once
// Connects the game to the games service: when its scene starts it initialises the client,
// makes it the active platform and signs the local player in. Score reports and the leaderboard
// screen go through the active platform, which is the embedded LocalGamesService until a start
// activates another client.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class GamesServiceClient;

class PlayGamesServices : public engine::Component {
  public:
    void start() override;
    // Authenticates the local player; whether it worked is not the game's concern.
    void SignIn();

    // Reports `score` to `leaderboardId`, then logs it.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score);
    static void ShowLeaderboards();

    // The client the next start of this run initialises and activates; null (the default)
    // means the embedded local service. Not owned; it must outlive its use.
    static void useClient(GamesServiceClient* client);
    static GamesServiceClient& activePlatform();
};
