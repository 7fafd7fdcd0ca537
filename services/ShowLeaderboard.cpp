/*
 * Forwards the button's click to whichever games client is active then.
 */
#include "services/ShowLeaderboard.h"

#include "engine/platform/Log.h"
#include "services/PlayGamesServices.h"

void ShowLeaderboard::ShowLeaderboardUI() {
    PlayGamesServices::ShowLeaderboards();
    engine::logLine("showing leaderboard UI");
}
