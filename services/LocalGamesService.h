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
//
// The store's connection and every statement live on the service's own worker thread, so a
// report costs the frame that makes it no disk work: the score is handed over and stored in
// the order reported. The leaderboard's list waits for what was handed over before it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/BackgroundWriter.h"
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
    // How long one attempt waits for another copy of the game to let go of the store; it is
    // the worker that waits, never a frame.
    static constexpr int kBusyTimeoutMs = 100;

    LocalGamesService();
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    // Opens (or creates) the store in the data folder as it is now.
    void initialise(const GamesServiceConfig& config) override;
    void signIn(Done done) override;
    // Hands the score over to be stored, with every score still waiting, under the local
    // player's name. done(true) once they are in the store; done(false) when the score has to
    // wait in memory for a later report. done runs on the caller's thread, at the service's next
    // call after the worker is through (wait() brings it about). Opens the store first if
    // nobody initialised the service.
    void reportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    // A score that still has to go to the online board, under the id the board knows it by.
    struct Report {
        std::string reportId;
        std::string leaderboard;
        int64_t score = 0;
        int64_t playedAt = 0;  // seconds since 1970 (UTC)
    };
    // As reportScore, and in the same transaction the score is kept as a report to send, until
    // forgetReport: a score that reaches the local board is never lost to the online one.
    void reportScoreToSend(const std::string& leaderboardId, int64_t score, std::string reportId,
                           Done done);
    // For the online sender's thread: each runs on the store's worker in turn and answers there.
    // The oldest report still to send (none when there is none or the store cannot be read).
    void oldestReport(std::function<void(std::optional<Report>)> answer);
    // Deletes the report; true once it is gone from the store.
    void forgetReport(std::string reportId, std::function<void(bool)> answer);
    // Every report still to send, oldest first (waits for the worker).
    std::vector<Report> reportsToSend();
    // Waits until everything handed over is done, then runs the reports' done callbacks.
    void wait();
    // Opens the leaderboard panel over `panelScene`, or over the current scene when that is
    // null, listing the best scores of `shownLeaderboardId`.
    void showLeaderboard() override;

    // Best first; among equal scores the newest first. Scores still waiting in memory are
    // listed with the stored ones, and alone while the store cannot be read. Waits for the
    // reports handed over before it.
    std::vector<LeaderboardEntry> topScores(const std::string& leaderboardId, int count = 10);

    const std::string& playerName() const { return playerName_; }
    bool signedIn() const { return signedIn_; }
    // These two wait for the worker first.
    const std::string& path() const {
        worker_.wait();
        return path_;
    }
    size_t waitingScores() const {
        worker_.wait();
        return waiting_.size();
    }

    std::string shownLeaderboardId;  // the leaderboard id setting by default
    engine::Scene* panelScene = nullptr;

  private:
    struct Waiting {
        std::string leaderboard;
        std::string player;
        int64_t score = 0;
        int64_t reportedAt = 0;
        std::string reportId;  // empty: a score for the local board only
    };

    // Everything from here to close() runs on the worker.
    void followDataDir(const std::string& path);
    std::vector<LeaderboardEntry> storedTop(const std::string& leaderboardId, int count);
    // Opens, checks and prepares the store; a damaged one is replaced once.
    bool ensureOpen();
    int openAndPrepare();  // an SQLite result code; the store is open only on SQLITE_OK
    // Moves the damaged store and its companion files aside, never over a kept copy; the next
    // open starts a fresh store.
    bool replaceDamaged();
    bool storeWaiting();
    int insertWaiting();  // one transaction; an SQLite result code
    std::vector<Report> storedReports(int count);
    void post(Waiting w, Done done);
    // The store failed: closes it, to be opened again at the next use, and logs the first
    // failure of an outage.
    void unavailable(const char* what);
    void available(size_t stored);  // an operation went through: logs the end of an outage
    void close();
    void deliver();  // the finished reports' done callbacks, on the caller's thread

    // The worker's own: only jobs touch them (and the caller once wait() returned).
    sqlite3* db_ = nullptr;
    std::string path_;
    std::string playerName_;
    std::string lastError_;  // the store's own words for the last failure
    std::deque<Waiting> waiting_;
    bool signedIn_ = false;
    bool down_ = false;           // failed since it last worked (and said so in the log)
    bool droppedLogged_ = false;  // the queue overflowed during this outage

    std::mutex finishedMutex_;
    std::vector<std::pair<Done, bool>> finished_;  // reports through, their callbacks not run
    // Last, so it ends first: its jobs reach every member above.
    mutable engine::BackgroundWriter worker_{engine::currentLogSink()};
};
