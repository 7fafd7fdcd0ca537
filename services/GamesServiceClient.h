#pragma once
// A games service (the social platform): player sign-in, leaderboards and the service's own
// leaderboard screen. Completion callbacks run on the main thread. The embedded default is
// LocalGamesService; OnlineGamesService adds a board shared online when an address is set.
#include <cstdint>
#include <functional>
#include <string>

// The client's configuration. The game sets no options; the type keeps the call's shape.
struct GamesServiceConfig {};

class GamesServiceClient {
  public:
    using Done = std::function<void(bool success)>;
    virtual ~GamesServiceClient() = default;

    virtual void initialise(const GamesServiceConfig& config) = 0;
    // Authenticates the local player.
    virtual void signIn(Done done) = 0;
    virtual void reportScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
    // Opens the service's leaderboard screen over the game.
    virtual void showLeaderboard() = 0;
};
