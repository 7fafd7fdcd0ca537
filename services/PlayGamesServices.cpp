/*
 * Routes sign-in, score reports and the leaderboard screen to one client noted in a record that
 * belongs to the run. useClient only stores a choice; start turns it into the active client, so a
 * choice made later waits for the next start.
 */
#include "services/PlayGamesServices.h"

#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "services/GamesServiceClient.h"
#include "services/LocalGamesService.h"

namespace {
// Owned by the app run, not by a scene: the platform outlives every scene change.
struct GamesPlatform : engine::RunService {
    LocalGamesService embedded;
    GamesServiceClient* chosen = nullptr;  // the one start uses; null = embedded
    GamesServiceClient* active = nullptr;  // null = embedded
};

GamesPlatform& platform() { return engine::Runtime::current().service<GamesPlatform>(); }
}  // namespace

void PlayGamesServices::start() {
    GamesPlatform& p = platform();
    GamesServiceClient& client = p.chosen ? *p.chosen : p.embedded;
    const GamesServiceConfig config{};
    // Initialised before it becomes active, and active before SignIn, which finds its client
    // through activePlatform.
    client.initialise(config);
    p.active = &client;
    SignIn();
}

void PlayGamesServices::SignIn() {
    activePlatform().signIn([](bool /*success*/) {});
}

void PlayGamesServices::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    // The log line below is written whether or not the report succeeds, since the callback drops
    // the result.
    activePlatform().reportScore(leaderboardId, score, [](bool /*success*/) {});
    engine::logLine("Adding score to leaderboard");
}

void PlayGamesServices::ShowLeaderboards() { activePlatform().showLeaderboard(); }

void PlayGamesServices::useClient(GamesServiceClient* client) { platform().chosen = client; }

GamesServiceClient& PlayGamesServices::activePlatform() {
    GamesPlatform& p = platform();
    return p.active ? *p.active : p.embedded;
}
