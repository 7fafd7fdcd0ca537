#include "server/Board.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>

#include "server/Crypto.h"
#include "server/Keys.h"

namespace board {

namespace {

using Json = nlohmann::json;

// One report, all on its shard's node and all or nothing: the player must exist and the score be
// one a game can make; a report id seen before answers as the first time did (and rewrites its
// own record, so a WAIT on this connection also covers the first write); then the player's
// bucket pays a token; then the best moves up when the score beats it. The answer is kept under
// the report id.
// KEYS: player, board, report, bucket. ARGV: playerId, score, entry, burst, refill ms, keep s,
// max score.
const char* const kReportScript = R"LUA(
if redis.call('EXISTS', KEYS[1]) == 0 then return {'noplayer'} end
local score = tonumber(ARGV[2])
if score < 0 or score > tonumber(ARGV[7]) then return {'range'} end
local seen = redis.call('GET', KEYS[3])
if seen then
  redis.call('SET', KEYS[3], seen, 'KEEPTTL')
  return {'seen', seen}
end
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local burst = tonumber(ARGV[4])
local refill = tonumber(ARGV[5])
local tokens, at
local b = redis.call('GET', KEYS[4])
if b then
  local space = string.find(b, ' ', 1, true)
  if space then
    tokens = tonumber(string.sub(b, 1, space - 1))
    at = tonumber(string.sub(b, space + 1))
  end
end
if not tokens or not at then tokens = burst; at = now end
tokens = math.min(burst, tokens + math.max(0, now - at) / refill)
if tokens < 1 then
  return {'slow', string.format('%d', math.ceil((1 - tokens) * refill))}
end
-- "tokens millis"; once full again the bucket is the same as none
redis.call('SET', KEYS[4], string.format('%.6f %d', tokens - 1, now), 'PX', burst * refill)
local old = redis.call('ZSCORE', KEYS[2], ARGV[1])
local best = -1
if old then best = math.floor(-tonumber(old) / 4294967296) end
if score > best then
  redis.call('ZADD', KEYS[2], ARGV[3], ARGV[1])
  best = score
end
local answer = string.format('%d', best)
redis.call('SET', KEYS[3], answer, 'EX', tonumber(ARGV[6]))
return {'new', answer}
)LUA";

// A fixed window of sign-ins per client address. KEYS: window. ARGV: limit.
// Answers 0 when allowed, else the seconds until the window ends.
const char* const kSignInScript = R"LUA(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('EXPIRE', KEYS[1], 60) end
if n > tonumber(ARGV[1]) then
  local ttl = redis.call('TTL', KEYS[1])
  if ttl < 1 then ttl = 1 end
  return ttl
end
return 0
)LUA";

const std::string kReportSha = sha1Hex(kReportScript);
const std::string kSignInSha = sha1Hex(kSignInScript);

Answer error(int status, std::string reason) {
    Answer a;
    a.status = status;
    a.body = Json{{"error", std::move(reason)}}.dump();
    return a;
}

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::atomic<std::uint64_t> nextBoardId{1};

struct ThreadStores {
    std::unordered_map<std::uint64_t, std::unique_ptr<RedisRouter>> byBoard;
};
thread_local ThreadStores threadStores;

// Reads "123" (and nothing else) as a whole number.
bool parseInteger(std::string_view text, std::int64_t& out) {
    if (text.empty() || text.size() > 18) return false;
    size_t i = 0;
    bool negative = text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = negative ? -v : v;
    return true;
}

double parseScore(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

// Counts the players above a score on every shard for all the reports that want one at the
// same moment: while a round of pipelined ZCOUNTs is out, the next reports gather, so each node
// sees one pipeline a round instead of one a report. A few counting threads take turns, so one
// slow round does not hold the next back. A report starts its count before its write goes out
// and takes the answer after: the two share the round trip.
class Board::Counter {
  public:
    Counter(const BoardConfig& config, const Keys& keys) : keys_(keys) {
        RedisRouter::Options o;
        o.seeds = config.redis;
        o.cluster = config.cluster;
        for (int i = 0; i < 4; ++i) {
            threads_.emplace_back([this, o] {
                RedisRouter store(o);
                loop(store);
            });
        }
    }
    ~Counter() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    // The players with a best strictly above `best`, over every shard.
    std::future<std::int64_t> above(std::string_view board, std::int64_t best) {
        Job job{std::string(board), best, {}};
        auto answer = job.above.get_future();
        {
            std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return answer;
    }

  private:
    struct Job {
        std::string board;
        std::int64_t best;
        std::promise<std::int64_t> above;
    };

    void loop(RedisRouter& store) {
        std::vector<Job> jobs;
        for (;;) {
            jobs.clear();
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_ && queue_.empty()) return;
                jobs.swap(queue_);
            }
            try {
                serve(jobs, store);
            } catch (...) {
                for (auto& j : jobs) {
                    try {
                        j.above.set_exception(std::current_exception());
                    } catch (const std::future_error&) {
                    }
                }
            }
        }
    }

    void serve(std::vector<Job>& jobs, RedisRouter& store) {
        // One set of counts per distinct board and score.
        std::map<std::pair<std::string, std::int64_t>, std::int64_t> above;
        for (const auto& j : jobs) above[{j.board, j.best}] = 0;
        std::vector<Command> counts;
        counts.reserve(above.size() * static_cast<size_t>(keys_.shards()));
        for (const auto& [key, n] : above) {
            std::string bound = std::to_string(static_cast<long long>(strictlyAbove(key.second)));
            for (int s = 0; s < keys_.shards(); ++s) {
                counts.push_back(
                    {Keys::slotOf(s), {"ZCOUNT", Keys::board(s, key.first), "-inf", bound}});
            }
        }
        auto replies = store.runAll(counts);
        size_t i = 0;
        for (auto& [key, n] : above) {
            for (int s = 0; s < keys_.shards(); ++s, ++i) {
                if (replies[i].type != Reply::Type::Integer) {
                    throw StoreUnavailable("a shard did not count");
                }
                n += replies[i].integer;
            }
        }
        for (auto& j : jobs) j.above.set_value(above[{j.board, j.best}]);
    }

    const Keys& keys_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<Job> queue_;
    bool stopping_ = false;
};

// The last best this process saw for a player on a board: a guess at the score a report's rank
// will be counted above, so the shards can be counted in the same round trip as the write. Only a
// guess: the write's own answer says whether it held, and when it did not (the player reported
// through another process, or this one forgot) the rank is counted again.
class Board::Bests {
  public:
    std::int64_t find(std::string_view board, std::string_view player) {
        Stripe& s = stripeOf(player);
        std::lock_guard<std::mutex> hold(s.lock);
        auto it = s.bests.find(keyOf(board, player));
        return it == s.bests.end() ? -1 : it->second;
    }
    void keep(std::string_view board, std::string_view player, std::int64_t best) {
        Stripe& s = stripeOf(player);
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.bests.size() >= 16384) s.bests.clear();
        s.bests[keyOf(board, player)] = best;
    }

  private:
    struct Stripe {
        std::mutex lock;
        std::unordered_map<std::string, std::int64_t> bests;
    };
    static std::string keyOf(std::string_view board, std::string_view player) {
        std::string key;
        key.reserve(board.size() + 1 + player.size());
        key.append(board).append(1, ' ').append(player);
        return key;
    }
    Stripe& stripeOf(std::string_view player) { return stripes_[fnv1a(player) % kStripes]; }
    static constexpr unsigned kStripes = 32;
    Stripe stripes_[kStripes];
};

// Player names this process has read, up to a bound (then it starts over).
class Board::Names {
  public:
    bool find(const std::string& id, std::string& name) {
        std::lock_guard<std::mutex> hold(lock_);
        auto it = names_.find(id);
        if (it == names_.end()) return false;
        name = it->second;
        return true;
    }
    void keep(const std::string& id, const std::string& name) {
        std::lock_guard<std::mutex> hold(lock_);
        if (names_.size() >= 100000) names_.clear();
        names_[id] = name;
    }

  private:
    std::mutex lock_;
    std::unordered_map<std::string, std::string> names_;
};

bool isLowerHex(std::string_view text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isBoardName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

std::string nameProblem(std::string_view name) {
    size_t points = 0;
    size_t i = 0;
    while (i < name.size()) {
        auto c = static_cast<unsigned char>(name[i]);
        std::uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return "name is not UTF-8";
        }
        if (i + len > name.size()) return "name is not UTF-8";
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(name[i + k]);
            if ((cc & 0xC0) != 0x80) return "name is not UTF-8";
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return "name is not UTF-8";
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return "name has control characters";
        ++points;
        i += len;
    }
    if (points == 0) return "name is empty";
    if (points > 24) return "name is longer than 24 characters";
    if (name.front() == ' ' || name.back() == ' ') return "name starts or ends with a space";
    return {};
}

Board::Board(BoardConfig config)
    : config_(std::move(config)), keys_(config_.shards), id_(nextBoardId++) {
    if (config_.serverKey.size() < 32) throw std::invalid_argument("the server key is too short");
    if (config_.shards < 1 || config_.shards > kClusterSlots) {
        throw std::invalid_argument("the shard count is out of range");
    }
    counter_ = std::make_unique<Counter>(config_, keys_);
    bests_ = std::make_unique<Bests>();
    names_ = std::make_unique<Names>();
}

Board::~Board() = default;

RedisRouter& Board::store() {
    auto& slot = threadStores.byBoard[id_];
    if (!slot) {
        RedisRouter::Options o;
        o.seeds = config_.redis;
        o.cluster = config_.cluster;
        slot = std::make_unique<RedisRouter>(o);
    }
    return *slot;
}

std::string Board::secretOf(std::string_view playerId) const {
    return hmacSha256Hex(config_.serverKey, playerId);
}

// With replicas required, the WAIT rides in the same round trip as the write: Redis runs it
// right after, on the same connection, so it covers exactly what this request wrote.
Board::Written Board::write(int slot, const std::vector<std::string>& argv, Connection* servedBy,
                            bool confirm) {
    confirm = confirm && config_.minReplicas > 0;
    std::vector<std::vector<std::string>> commands{argv};
    if (confirm) commands.push_back(waitCommand());
    auto replies = store().runTogether(slot, commands, servedBy);
    Written w;
    if (confirm) w.replicated = confirmed(replies);
    w.reply = std::move(replies.front());
    return w;
}

Board::Written Board::runScript(int slot, const std::string& source, const std::string& sha,
                                std::vector<std::string> keysAndArgs, int keys,
                                Connection* servedBy, bool confirm) {
    std::vector<std::string> argv{"EVALSHA", sha, std::to_string(keys)};
    argv.insert(argv.end(), keysAndArgs.begin(), keysAndArgs.end());
    Written w = write(slot, argv, servedBy, confirm);
    if (w.reply.isError() && w.reply.str.rfind("NOSCRIPT", 0) == 0) {
        argv[0] = "EVAL";
        argv[1] = source;
        w = write(slot, argv, servedBy, confirm);
    }
    return w;
}

std::vector<std::string> Board::waitCommand() const {
    return {"WAIT", std::to_string(config_.minReplicas), std::to_string(config_.waitTimeoutMs)};
}

bool Board::confirmed(const std::vector<Reply>& replies) const {
    return !replies.empty() && replies.back().type == Reply::Type::Integer &&
           replies.back().integer >= config_.minReplicas;
}

const std::vector<Command>& Board::countsAbove(std::string_view board, std::int64_t best) const {
    // Rewritten in place for every rank this thread counts: the strings keep their room.
    thread_local std::vector<Command> counts;
    char bound[32];
    std::snprintf(bound, sizeof bound, "%lld", static_cast<long long>(strictlyAbove(best)));
    counts.resize(static_cast<size_t>(keys_.shards()), Command{0, {"ZCOUNT", "", "-inf", ""}});
    for (int s = 0; s < keys_.shards(); ++s) {
        Command& c = counts[static_cast<size_t>(s)];
        c.slot = Keys::slotOf(s);
        Keys::boardInto(c.argv[1], s, board);
        c.argv[3].assign(bound);
    }
    return counts;
}

bool Board::addCounts(const std::vector<Reply>& replies, std::int64_t& sum) {
    for (const auto& r : replies) {
        if (r.type != Reply::Type::Integer) return false;
        sum += r.integer;
    }
    return true;
}

Answer Board::signIn(std::string_view body, std::string_view clientAddress) {
    Json j = Json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.size() != 1 || !j.contains("name") ||
        !j["name"].is_string()) {
        return error(400, "expected {\"name\": \"...\"}");
    }
    std::string name = j["name"].get<std::string>();
    if (auto problem = nameProblem(name); !problem.empty()) return error(400, problem);

    int addressShard =
        static_cast<int>(fnv1a(clientAddress) % static_cast<unsigned>(keys_.shards()));
    Reply limit = runScript(Keys::slotOf(addressShard), kSignInScript, kSignInSha,
                            {Keys::signIns(addressShard, clientAddress),
                             std::to_string(config_.signInsPerMinute)},
                            1)
                      .reply;
    if (limit.isError()) return error(503, "store error");
    if (limit.integer > 0) {
        Answer a = error(429, "too many sign-ins");
        a.retryAfter = static_cast<int>(limit.integer);
        return a;
    }

    std::string id = randomHex(16);
    std::string secret = secretOf(id);
    int shard = keys_.shardOf(id);
    Written w =
        write(Keys::slotOf(shard), {"HSET", Keys::player(shard, id), "name", name, "secretHash",
                                    sha256Hex(secret), "created", std::to_string(nowSeconds())});
    if (w.reply.isError()) return error(503, "store error");
    if (!w.replicated) return error(503, "not replicated");
    Answer a;
    a.status = 201;
    a.body = dump(Json{{"playerId", id}, {"secret", secret}});
    a.playerId = id;
    return a;
}

Answer Board::report(const ReportRequest& q) {
    if (q.body.size() > 4096) return error(413, "body too large");
    Json j = Json::parse(q.body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.size() != 3 || !j.contains("reportId") ||
        !j.contains("score") || !j.contains("playedAt") || !j["reportId"].is_string() ||
        !j["score"].is_number_integer() || !j["playedAt"].is_number_integer()) {
        return error(400, "expected {\"reportId\", \"score\", \"playedAt\"}");
    }
    std::string reportId = j["reportId"].get<std::string>();
    if (!isLowerHex(reportId, 32)) return error(400, "reportId must be 32 lower-case hex");
    // Only whether a number lies in the game's range matters, so anything far outside is held
    // just outside it (this also keeps unsigned 64-bit values from wrapping).
    auto held = [](const Json& v, std::int64_t low, std::int64_t high) {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
            return high + 1;
        }
        return std::clamp<std::int64_t>(v.get<std::int64_t>(), low - 1, high + 1);
    };
    std::int64_t score = held(j["score"], 0, config_.maxScore);
    std::int64_t playedAt = held(j["playedAt"], 0, 0xFFFFFFFFll);
    if (playedAt < 0 || playedAt > 0xFFFFFFFFll) return error(400, "playedAt out of range");
    if (!isBoardName(q.board)) return error(400, "bad board name");

    Answer unsigned_ = error(401, "not signed");
    if (!isLowerHex(q.player, 32) || !isLowerHex(q.signature, 64)) return unsigned_;
    unsigned_.playerId = q.player;
    std::int64_t ts = 0;
    if (!parseInteger(q.timestamp, ts) ||
        std::llabs(ts - nowSeconds()) > config_.clockWindowSeconds) {
        Answer a = error(401, "stale timestamp");
        a.playerId = q.player;
        return a;
    }
    std::string secret = secretOf(q.player);
    // What was signed, laid out in this thread's buffer, which keeps its room between requests.
    thread_local std::string signedText;
    signedText.assign("POST\n").append(q.path).append(1, '\n').append(q.timestamp);
    signedText.append(1, '\n').append(q.body);
    std::string expected = hmacSha256Hex(secret, signedText);
    int shard = keys_.shardOf(q.player);
    int slot = Keys::slotOf(shard);
    if (!constantTimeEqual(expected, q.signature)) {
        // A player whose secret came from another server key cannot sign for this one: tell
        // them to sign in again rather than that the request is forged.
        Reply stored = store().run(slot, {"HGET", Keys::player(shard, q.player), "secretHash"});
        bool ours =
            stored.type == Reply::Type::String && constantTimeEqual(stored.str, sha256Hex(secret));
        Answer a = error(401, ours ? "bad signature" : "sign in again");
        a.playerId = q.player;
        return a;
    }

    // The shards are counted above the best this report will most likely leave (the one seen
    // last, or the score itself) while the write is out; the write's answer says whether that
    // was the best. The count may land before or after the write: the player's own entry is
    // never strictly above their best, and the others' entries are what they are. With replicas
    // required, the WAIT comes after the kept answer's rank, on the connection that wrote, so
    // it confirms both in the one round trip.
    std::int64_t known = bests_->find(q.board, q.player);
    std::int64_t guess = std::max(std::clamp<std::int64_t>(score, 0, config_.maxScore), known);
    auto counted = counter_->above(q.board, guess);
    Connection wrote;
    Written w =
        runScript(slot, kReportScript, kReportSha,
                  {Keys::player(shard, q.player), Keys::board(shard, q.board),
                   Keys::report(shard, q.player, reportId), Keys::bucket(shard, q.player), q.player,
                   std::to_string(score),
                   std::to_string(static_cast<long long>(encodeEntry(
                       std::clamp<std::int64_t>(score, 0, config_.maxScore), playedAt))),
                   std::to_string(config_.reportBurst), std::to_string(config_.reportRefillMs),
                   std::to_string(config_.reportKeepSeconds), std::to_string(config_.maxScore)},
                  4, &wrote, false);
    const Reply& r = w.reply;
    Answer a;
    if (r.type != Reply::Type::Array || r.elements.empty()) {
        a = error(503, "store error");
    } else if (r.elements[0].str == "noplayer") {
        a = error(401, "sign in again");
    } else if (r.elements[0].str == "range") {
        a = error(422, "score out of range");
    } else if (r.elements[0].str == "slow") {
        a = error(429, "too many reports");
        long long ms = std::atoll(r.elements[1].str.c_str());
        a.retryAfter = static_cast<int>(std::max(1LL, (ms + 999) / 1000));
    } else {
        // The kept answer is "best" until the rank is added: "best rank".
        const std::string& kept = r.elements[1].str;
        std::int64_t best = std::atoll(kept.c_str());
        auto space = kept.find(' ');
        std::int64_t rank = 0;
        std::vector<std::vector<std::string>> after;
        if (space != std::string::npos) {
            rank = std::atoll(kept.c_str() + space + 1);
        } else {
            // A new report takes the count started beside it when its guess was the best; a
            // repeat whose first answer was not kept whole counts afresh.
            bool fresh = r.elements[0].str == "new";
            std::int64_t above = 0;
            if (fresh && best == guess) {
                above = counted.get();
            } else if (!addCounts(store().runAll(countsAbove(q.board, best)), above)) {
                throw StoreUnavailable("a shard did not count");
            }
            rank = 1 + above;
            // The rank goes into the kept answer before anyone is answered, so a report sent
            // again at once finds its first answer whole. Should it not be kept, a report sent
            // again counts its rank afresh.
            after.push_back({"SET", Keys::report(shard, q.player, reportId),
                             std::to_string(best) + " " + std::to_string(rank), "XX", "KEEPTTL"});
        }
        bool replicated = true;
        if (config_.minReplicas > 0) {
            // The script rewrote the kept record even for a repeat, so this WAIT also covers
            // the first write of this report.
            after.push_back(waitCommand());
            replicated = confirmed(store().runOnSame(wrote, after));
        } else if (!after.empty()) {
            try {
                store().run(slot, after.front());
            } catch (const StoreUnavailable&) {
            }
        }
        bests_->keep(q.board, q.player, best);
        if (replicated) {
            a.body = dump(Json{{"best", best}, {"rank", rank}});
        } else {
            // Written but perhaps only on a master that may yet die (or on a connection lost
            // since): the client sends the same report again, and its id makes that safe.
            a = error(503, "not replicated");
        }
    }
    a.playerId = q.player;
    return a;
}

Answer Board::top(std::string_view board, std::string_view nText) {
    if (!isBoardName(board)) return error(400, "bad board name");
    std::int64_t n = 20;
    if (!nText.empty() && (!parseInteger(nText, n) || n < 1 || n > 100)) {
        return error(400, "n must be 1 to 100");
    }
    std::vector<Command> ranges;
    for (int s = 0; s < keys_.shards(); ++s) {
        ranges.push_back(
            {Keys::slotOf(s),
             {"ZRANGE", Keys::board(s, board), "0", std::to_string(n - 1), "WITHSCORES"}});
    }
    struct Row {
        double stored;
        std::string player;
    };
    std::vector<Row> rows;
    for (const auto& r : store().runAll(ranges)) {
        if (r.type != Reply::Type::Array) return error(503, "store error");
        for (size_t i = 0; i + 1 < r.elements.size(); i += 2) {
            rows.push_back({parseScore(r.elements[i + 1].str), r.elements[i].str});
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.stored != b.stored ? a.stored < b.stored : a.player < b.player;
    });
    if (rows.size() > static_cast<size_t>(n)) rows.resize(static_cast<size_t>(n));
    // Names never change once given, so the ones this process has read before are known;
    // only the rest cost a round trip.
    std::vector<std::string> nameOf(rows.size());
    std::vector<Command> names;
    std::vector<size_t> asked;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (names_->find(rows[i].player, nameOf[i])) continue;
        int s = keys_.shardOf(rows[i].player);
        names.push_back({Keys::slotOf(s), {"HGET", Keys::player(s, rows[i].player), "name"}});
        asked.push_back(i);
    }
    if (!names.empty()) {
        auto replies = store().runAll(names);
        for (size_t k = 0; k < asked.size(); ++k) {
            nameOf[asked[k]] = replies[k].str;
            if (replies[k].type == Reply::Type::String) {
                names_->keep(rows[asked[k]].player, replies[k].str);
            }
        }
    }
    Json entries = Json::array();
    std::int64_t rank = 0;
    std::int64_t lastScore = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        Entry e = decodeEntry(rows[i].stored);
        // Equal bests share a rank: 1 + the players strictly above.
        if (e.score != lastScore) rank = static_cast<std::int64_t>(i) + 1;
        lastScore = e.score;
        entries.push_back({{"rank", rank},
                           {"playerId", rows[i].player},
                           {"name", nameOf[i]},
                           {"score", e.score},
                           {"playedAt", e.playedAt}});
    }
    Answer a;
    a.body = dump(Json{{"entries", entries}});
    return a;
}

Answer Board::player(std::string_view board, std::string_view playerId) {
    if (!isBoardName(board)) return error(400, "bad board name");
    if (!isLowerHex(playerId, 32)) return error(400, "bad player id");
    int s = keys_.shardOf(playerId);
    Reply r =
        store().run(Keys::slotOf(s), {"ZSCORE", Keys::board(s, board), std::string(playerId)});
    if (r.isNil()) {
        Answer a = error(404, "no score on this board");
        a.playerId = std::string(playerId);
        return a;
    }
    if (r.type != Reply::Type::String) return error(503, "store error");
    Entry e = decodeEntry(parseScore(r.str));
    std::int64_t above = 0;
    if (!addCounts(store().runAll(countsAbove(board, e.score)), above)) {
        return error(503, "store error");
    }
    Answer a;
    a.body = dump(Json{{"best", e.score}, {"rank", 1 + above}, {"playedAt", e.playedAt}});
    a.playerId = std::string(playerId);
    return a;
}

}  // namespace board
