#include "server/Board.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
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
Board::Written Board::write(int slot, const std::vector<std::string>& argv) {
    bool confirm = config_.minReplicas > 0;
    std::vector<std::vector<std::string>> commands{argv};
    if (confirm) commands.push_back(waitCommand());
    auto replies = store().runTogether(slot, commands);
    Written w;
    if (confirm) w.replicated = confirmed(replies);
    w.reply = std::move(replies.front());
    return w;
}

Board::Written Board::runScript(int slot, const std::string& source, const std::string& sha,
                                std::vector<std::string> keysAndArgs, int keys) {
    std::vector<std::string> argv{"EVALSHA", sha, std::to_string(keys)};
    argv.insert(argv.end(), keysAndArgs.begin(), keysAndArgs.end());
    Written w = write(slot, argv);
    if (w.reply.isError() && w.reply.str.rfind("NOSCRIPT", 0) == 0) {
        argv[0] = "EVAL";
        argv[1] = source;
        w = write(slot, argv);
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

    // With replicas required, the WAIT rides in the script's round trip. A repeat's script
    // rewrites its kept answer, so the WAIT then also covers the first write of that report.
    Written w =
        runScript(slot, kReportScript, kReportSha,
                  {Keys::player(shard, q.player), Keys::board(shard, q.board),
                   Keys::report(shard, q.player, reportId), Keys::bucket(shard, q.player), q.player,
                   std::to_string(score),
                   std::to_string(static_cast<long long>(encodeEntry(
                       std::clamp<std::int64_t>(score, 0, config_.maxScore), playedAt))),
                   std::to_string(config_.reportBurst), std::to_string(config_.reportRefillMs),
                   std::to_string(config_.reportKeepSeconds), std::to_string(config_.maxScore)},
                  4);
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
    } else if (!w.replicated) {
        // Written but perhaps only on a master that may yet die: the client sends the same
        // report again, and its id makes that safe.
        a = error(503, "not replicated");
    } else {
        // A report's answer is the best it leaves (kept as the first answer gave it), not a
        // rank: a rank reads every shard, and a write that touches one node scales with the
        // nodes. The game asks for its place when it shows the board.
        std::int64_t best = std::atoll(r.elements[1].str.c_str());
        a.body = dump(Json{{"best", best}});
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
