#pragma once
// The embedded games service: the local player signs in as themselves ($USER, else "Player"),
// and every reported score is kept in an SQLite file in the data folder. Its leaderboard screen
// is an in-game panel. A store that cannot be opened or written is logged once and ignored:
// the game plays on without a leaderboard.
#include <string>
#include <vector>

#include "services/GamesServiceClient.h"
#include "services/LeaderboardEntry.h"

struct sqlite3;
namespace engine {
class Scene;
}

class LocalGamesService : public GamesServiceClient {
  public:
    static constexpr const char* kFileName = "leaderboard.sqlite";

    LocalGamesService();
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    // Opens (or creates) the store in the data folder as it is now.
    void initialise(const GamesServiceConfig& config) override;
    void signIn(Done done) override;
    // Stores the score under the local player's name; done(false) when the store failed.
    // Opens the store first if nobody initialised the service.
    void reportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    // Opens the leaderboard panel over `panelScene`, or over the current scene when that is
    // null, listing the best scores of `shownLeaderboardId`.
    void showLeaderboard() override;

    // Best first; among equal scores the newest first. Empty when the store failed.
    std::vector<LeaderboardEntry> topScores(const std::string& leaderboardId, int count = 10);

    const std::string& playerName() const { return playerName_; }
    bool signedIn() const { return signedIn_; }
    const std::string& path() const { return path_; }

    std::string shownLeaderboardId;  // the leaderboard id setting by default
    engine::Scene* panelScene = nullptr;

  private:
    bool ensureOpen();
    // Logs the first failure at this path; an unusable store is closed for good (no retries).
    void fail(const char* what, bool closeStore);
    void close();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string playerName_;
    bool signedIn_ = false;
    bool broken_ = false;  // the store at this path could not be opened
    bool logged_ = false;
};
