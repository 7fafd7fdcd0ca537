#include "services/PlayGamesServices.h"

#include "engine/platform/Log.h"
#include "services/GamesServiceClient.h"
#include "services/LocalGamesService.h"

namespace {
// Owned by the app run, not by a scene: the platform outlives every scene change.
LocalGamesService& embedded() {
    static LocalGamesService service;
    return service;
}
GamesServiceClient* g_client = nullptr;  // the one start uses; null = embedded
GamesServiceClient* g_active = nullptr;  // null = embedded
}  // namespace

void PlayGamesServices::start() {
    GamesServiceClient& client = g_client ? *g_client : embedded();
    const GamesServiceConfig config{};
    client.initialise(config);
    g_active = &client;
    SignIn();
}

void PlayGamesServices::SignIn() {
    activePlatform().signIn([](bool /*success*/) {});
}

void PlayGamesServices::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    activePlatform().reportScore(leaderboardId, score, [](bool /*success*/) {});
    engine::logLine("Adding score to leaderboard");
}

void PlayGamesServices::ShowLeaderboards() {
    activePlatform().showLeaderboard();
}

void PlayGamesServices::useClient(GamesServiceClient* client) {
    g_client = client;
}

GamesServiceClient& PlayGamesServices::activePlatform() {
    return g_active ? *g_active : embedded();
}

void PlayGamesServices::resetActivePlatform() {
    g_active = nullptr;
}
