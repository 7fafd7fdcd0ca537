#pragma once
// The board's operations, apart from HTTP: sign-in, a score report, the top of a board and a
// player's own standing. Each takes what the request carried and gives the status and the JSON
// body to answer with. Nothing is kept between calls but the per-thread Redis connections, so
// any number of processes can serve the same store side by side.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/Keys.h"
#include "server/Redis.h"

namespace board {

struct BoardConfig {
    std::vector<Endpoint> redis;  // one node, or the cluster's seed nodes
    bool cluster = false;
    int shards = 16;
    std::string serverKey;  // the secret every player's secret is derived from
    int minReplicas = 0;    // confirm a write only once this many replicas hold it
    int waitTimeoutMs = 1000;
    // Reports per player: a bucket of `reportBurst` tokens, one more every `reportRefillMs`.
    int reportBurst = 10;
    int reportRefillMs = 2000;
    int signInsPerMinute = 30;  // per client address
    int maxScore = 999;
    int clockWindowSeconds = 300;
    int reportKeepSeconds = 30 * 24 * 3600;
};

struct Answer {
    int status = 200;
    std::string body;      // a JSON object
    int retryAfter = 0;    // seconds, sent as Retry-After when above 0
    std::string playerId;  // for the log line
};

struct ReportRequest {
    std::string board;
    std::string path;                          // as signed
    std::string player, timestamp, signature;  // the X- headers
    std::string body;
};

class Board {
  public:
    explicit Board(BoardConfig config);
    ~Board();
    const BoardConfig& config() const { return config_; }

    Answer signIn(std::string_view body, std::string_view clientAddress);
    Answer report(const ReportRequest& request);
    Answer top(std::string_view board, std::string_view n);
    Answer player(std::string_view board, std::string_view playerId);

    // The secret a player signs with: derived from the server key, so it is never stored.
    std::string secretOf(std::string_view playerId) const;

    // This thread's connections to the store.
    RedisRouter& store();

  private:
    class Names;
    // A write's replies, and whether the replicas asked for hold it.
    struct Written {
        Reply reply;
        bool replicated = true;
    };
    // With replicas required, the write's WAIT rides in its round trip.
    Written runScript(int slot, const std::string& source, const std::string& sha,
                      std::vector<std::string> keysAndArgs, int keys);
    Written write(int slot, const std::vector<std::string>& argv);
    // A ZCOUNT of the players with a best strictly above `best`, on every shard: this thread's
    // list, valid until its next call.
    const std::vector<Command>& countsAbove(std::string_view board, std::int64_t best) const;
    // WAIT for the replicas asked for, and whether its reply (the last of `replies`) says
    // they hold what came before it.
    std::vector<std::string> waitCommand() const;
    bool confirmed(const std::vector<Reply>& replies) const;
    // The sum of those counts; false when a shard did not answer with one.
    static bool addCounts(const std::vector<Reply>& replies, std::int64_t& sum);

    BoardConfig config_;
    Keys keys_;
    std::uint64_t id_;
    std::unique_ptr<Names> names_;
};

// Checks a display name: UTF-8, 1 to 24 code points, no control characters, no space at either
// end. Returns the reason it is refused, or an empty string.
std::string nameProblem(std::string_view name);
bool isLowerHex(std::string_view text, size_t length);
bool isBoardName(std::string_view text);

}  // namespace board
