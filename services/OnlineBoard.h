#pragma once
// The online leaderboard's requests, one blocking call each, for the online service's worker:
// sign-in, a signed score report, the top of a board and a player's own place. Every answer is
// sorted into what the sender does next. Secrets and signatures never leave this class except
// in the requests themselves (never in a reason or a log line).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "services/LeaderboardEntry.h"

struct BoardPlayer {
    std::string url;  // the board the player signed in at
    std::string playerId;
    std::string secret;
    bool valid() const;
};

struct BoardAnswer {
    enum class Kind {
        Done,         // 2xx: the board has it
        Refused,      // the board will never take this request
        SignInAgain,  // the player's secret is not the board's any more
        Later,        // down, busy or slowed down: ask again later
    };
    Kind kind = Kind::Later;
    int status = 0;      // 0: no answer
    std::string reason;  // for a log line: the board's own words or the network's
    int retryAfterSeconds = -1;
    bool unreachable() const { return kind == Kind::Later && (status == 0 || status >= 500); }
};

class OnlineBoard {
  public:
    OnlineBoard(engine::HttpUrl url, engine::HttpClient::Timeouts timeouts);

    // A new player named `name`; fills `out` on Done.
    BoardAnswer signIn(const std::string& name, BoardPlayer& out);
    // `now` is the request's time stamp (seconds since 1970).
    BoardAnswer report(const BoardPlayer& player, const std::string& board,
                       const std::string& reportId, int64_t score, int64_t playedAt, int64_t now);
    BoardAnswer top(const std::string& board, int count, std::vector<LeaderboardEntry>& out);
    // Done with nothing in `out` when the player has no score there.
    BoardAnswer place(const std::string& board, const std::string& playerId,
                      std::optional<OwnPlace>& out);

    void stop() { http_.stop(); }
    const engine::HttpUrl& url() const { return http_.url(); }

    // What an answer's status means for the sender.
    static BoardAnswer sort(const engine::HttpResponse& r);
    // The signature of a report: hex HMAC-SHA256 of "POST\n" + path + "\n" + timestamp + "\n" +
    // body under the player's secret. `path` is the board's own path, without the address's
    // prefix (a balancer in front routes by the prefix and hands the service the rest).
    static std::string signature(const std::string& secret, const std::string& path,
                                 int64_t timestamp, const std::string& body);

  private:
    engine::HttpClient http_;
};

// The name a new player gets: "Duck " and four random digits.
std::string newDuckName();
