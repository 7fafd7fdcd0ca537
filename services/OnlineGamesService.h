#pragma once
// The online games service: every score goes to the local board as before, and to a shared
// board on a server that players compare their scores on.
//
// A frame never waits for the network. A report is stored in the local store together with a
// pending online report (its own report id, board, score and date), in one transaction, and one
// sender thread takes it from there: it signs the player in once (a new "Duck NNNN" whose id
// and secret are kept in online-player.json, owner-only), then sends the pending reports oldest
// first. A report is deleted only once the board confirmed it; a board that is down, busy or
// slowing the player down gets it again later (from 1 s, doubling up to a minute, or when the
// board says), a board that will never take it has it dropped with one log line. Pending
// reports outlive the run: the next start sends them, and since the board counts a report id
// once, a resent one never counts twice. Quitting does not wait for the network.
//
// The leaderboard screen opens at once on the local board with a "loading" line; the sender
// fetches the shared board's top 20 and the player's place, and the screen shows them in the
// first frame after they arrive, or stays on the local board saying so.
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "services/GamesServiceClient.h"
#include "services/LocalGamesService.h"

namespace engine {
class Scene;
}

class OnlineGamesService : public GamesServiceClient {
  public:
    static constexpr int kTopCount = 20;

    struct Tuning {
        int firstRetryMs = 1000;
        int lastRetryMs = 60000;
        engine::HttpClient::Timeouts timeouts;
        // How long quitting gives a request it broke off to end, before the thread is left to
        // end on its own.
        int quitGraceMs = 200;
    };

    explicit OnlineGamesService(engine::HttpUrl board);
    OnlineGamesService(engine::HttpUrl board, Tuning tuning);
    // Breaks off a request under way; pending reports stay pending for the next run.
    ~OnlineGamesService() override;
    OnlineGamesService(const OnlineGamesService&) = delete;
    OnlineGamesService& operator=(const OnlineGamesService&) = delete;

    // Opens the local store and starts the sender (once); it sends what an earlier run left.
    void initialise(const GamesServiceConfig& config) override;
    // The local player at once; the online sign-in is the sender's, in the background.
    void signIn(Done done) override;
    // done runs as for the local service: whether the score reached the local store.
    void reportScore(const std::string& leaderboardId, int64_t score, Done done) override;
    void showLeaderboard() override;

    LocalGamesService& local() { return local_; }
    engine::Scene* panelScene = nullptr;  // as the local service's

    struct Worker;

  private:
    void start();

    engine::HttpUrl url_;
    Tuning tuning_;
    LocalGamesService local_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};
