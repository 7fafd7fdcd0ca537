#pragma once
// The embedded games service: the local player signs in as themselves ($USER, else "Player"),
// and every reported score is kept in an SQLite file in the data folder. Its leaderboard screen
// is an in-game panel.
//
// The store is never given up on. A report first joins a small queue in memory; the queue goes
// into the store in one transaction whenever the store can be written, so a store that is
// locked by another copy of the game, or missing for a moment, loses no score: it is tried
// again at the next report. A damaged store is moved aside (kept beside it as
// leaderboard.sqlite.bad-<time>) and a fresh one started. The game plays on through all of it;
// the log gets one line when the store becomes unavailable and one when it is back.
#include <cstddef>
#include <cstdint>
#include <deque>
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
    // Scores kept in memory while the store cannot be written; beyond this the oldest go.
    static constexpr size_t kMaxWaiting = 100;
    // How long one attempt waits for another copy of the game to let go of the store. Every
    // report runs inside a frame, so this is a hitch the player may see.
    static constexpr int kBusyTimeoutMs = 100;

    LocalGamesService();
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    // Opens (or creates) the store in the data folder as it is now.
    void initialise(const GamesServiceConfig& config) override;
    void signIn(Done done) override;
    // Stores the score, with every score still waiting, under the local player's name.
    // done(true) once they are in the store; done(false) when the score has to wait in memory
    // for a later report. Opens the store first if nobody initialised the service.
    void reportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    // Opens the leaderboard panel over `panelScene`, or over the current scene when that is
    // null, listing the best scores of `shownLeaderboardId`.
    void showLeaderboard() override;

    // Best first; among equal scores the newest first. Scores still waiting in memory are
    // listed with the stored ones, and alone while the store cannot be read.
    std::vector<LeaderboardEntry> topScores(const std::string& leaderboardId, int count = 10);

    const std::string& playerName() const { return playerName_; }
    bool signedIn() const { return signedIn_; }
    const std::string& path() const { return path_; }
    size_t waitingScores() const { return waiting_.size(); }

    std::string shownLeaderboardId;  // the leaderboard id setting by default
    engine::Scene* panelScene = nullptr;

  private:
    struct Waiting {
        std::string leaderboard;
        std::string player;
        int64_t score = 0;
        int64_t reportedAt = 0;
    };

    void followDataDir();
    // Opens, checks and prepares the store; a damaged one is replaced once.
    bool ensureOpen();
    int openAndPrepare();  // an SQLite result code; the store is open only on SQLITE_OK
    // Moves the damaged store and its companion files aside, never over a kept copy; the next
    // open starts a fresh store.
    bool replaceDamaged();
    bool storeWaiting();
    int insertWaiting();  // one transaction; an SQLite result code
    // The store failed: closes it, to be opened again at the next use, and logs the first
    // failure of an outage.
    void unavailable(const char* what);
    void available(size_t stored);  // an operation went through: logs the end of an outage
    void close();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string playerName_;
    std::string lastError_;  // the store's own words for the last failure
    std::deque<Waiting> waiting_;
    bool signedIn_ = false;
    bool down_ = false;           // failed since it last worked (and said so in the log)
    bool droppedLogged_ = false;  // the queue overflowed during this outage
};
