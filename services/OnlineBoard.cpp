/*
 * Each request here builds a path, makes one call through http_ and hands the response to sort(),
 * which turns the status into a BoardAnswer. Calls that return data read the body only after Done.
 * They parse it into locals and move those to the caller's `out` once every field has passed its
 * check, so a half-good answer leaves `out` as it was. A 2xx whose body does not fit becomes Later
 * through badAnswer(). Names and error texts sent by the board pass through shownName() before
 * they reach a row or a reason.
 */
#include "services/OnlineBoard.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Json.h"

namespace {

using engine::Json;

// Answers are small objects; anything nested deeper is not one of them.
constexpr int kAnswerDepth = 6;
constexpr size_t kNameChars = 24;

// Capitals fail too: "ab12" passes with size 4, "AB12" does not.
bool lowerHex(const std::string& s, size_t size) {
    return s.size() == size && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The answer's object, or null when the body is not one.
Json object(const std::string& body) {
    engine::JsonParse p = engine::parseJsonBounded(body, kAnswerDepth);
    // Callers test is_object() on the result, so a parse error, an array and a bare number all end
    // up on the same path as a null.
    return p.error.empty() && p.value.is_object() ? std::move(p.value) : Json();
}

// Leaves `out` alone when it returns false. A number written with a fraction, such as 3.0, is not
// an integer here and is turned down.
bool integer(const Json& o, const char* name, int64_t& out) {
    const auto it = o.find(name);
    if (it == o.end() || !it->is_number_integer()) return false;
    out = it->get<int64_t>();
    return true;
}

// A name as the screen may show it, whatever the board sent: valid UTF-8, no control
// characters, no longer than a name can be.
std::string shownName(std::string name) {
    // Must come first: the loop takes each character's length from its lead byte alone, which
    // holds only for valid UTF-8.
    engine::replaceInvalidUtf8(name);
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The lead byte gives the length: 0x41 is 1 byte, 0xC3 starts 2, 0xE2 starts 3 and 0xF0
        // starts 4.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const bool c0OrDel = c < 0x20 || c == 0x7f;
        // The control characters U+0080 to U+009F are two bytes in UTF-8, 0xC2 and then 0x80 to
        // 0x9F. U+00A0 and above, also behind 0xC2, are kept.
        const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) < 0xA0;
        if (!c0OrDel && !c1) {
            // Counts kept characters, not bytes: the 25th ends the loop, and dropped control
            // characters use up none of the 24.
            if (chars++ == kNameChars) break;
            out.append(name, i, len);
        }
        i += len;
    }
    return out;
}

// For a 2xx with an unusable body. The status stays, so unreachable() is false and the sender
// retries without logging the board as down; retryAfterSeconds stays -1, which leaves the delay to
// the sender's own doubling.
BoardAnswer badAnswer(const engine::HttpResponse& r, const char* what) {
    BoardAnswer a;
    a.kind = BoardAnswer::Kind::Later;
    a.status = r.status;
    a.reason = std::string("the board's answer was not ") + what;
    return a;
}
}  // namespace

bool BoardPlayer::valid() const {
    return !url.empty() && lowerHex(playerId, 32) && lowerHex(secret, 64);
}

OnlineBoard::OnlineBoard(engine::HttpUrl url, engine::HttpClient::Timeouts timeouts)
    : http_(std::move(url), timeouts) {}

BoardAnswer OnlineBoard::sort(const engine::HttpResponse& r) {
    BoardAnswer a;
    a.status = r.status;
    a.retryAfterSeconds = r.retryAfterSeconds;
    // No answer came, so there is no body to read and the reason is the network's error.
    if (r.status == 0) {
        a.kind = BoardAnswer::Kind::Later;
        a.reason = r.error;
        return a;
    }
    const Json body = object(r.body);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        a.reason = shownName(body["error"].get<std::string>());
    // A proxy's HTML page, for one, has no "error" string, so a 502 then reads "status 502".
    if (a.reason.empty()) a.reason = "status " + std::to_string(r.status);
    // Order matters: a 401 means SignInAgain only when the board's words are exactly "sign in
    // again", and any other 401 falls through to Refused, on which the sender drops a score.
    if (r.status >= 200 && r.status < 300) {
        a.kind = BoardAnswer::Kind::Done;
    } else if (r.status == 401 && a.reason == "sign in again") {
        a.kind = BoardAnswer::Kind::SignInAgain;
    } else if (r.status == 400 || r.status == 401 || r.status == 403 || r.status == 404 ||
               r.status == 409 || r.status == 413 || r.status == 422) {
        a.kind = BoardAnswer::Kind::Refused;
    } else {
        // 429, 5xx and whatever else a proxy in between may answer: the report is kept.
        a.kind = BoardAnswer::Kind::Later;
    }
    return a;
}

std::string OnlineBoard::signature(const std::string& secret, const std::string& path,
                                   int64_t timestamp, const std::string& body) {
    return engine::hmacSha256Hex(secret,
                                 "POST\n" + path + "\n" + std::to_string(timestamp) + "\n" + body);
}

BoardAnswer OnlineBoard::signIn(const std::string& name, BoardPlayer& out) {
    const engine::HttpResponse r = http_.post("/v1/players", Json{{"name", name}}.dump());
    BoardAnswer a = sort(r);
    if (a.kind != BoardAnswer::Kind::Done) return a;
    const Json body = object(r.body);
    BoardPlayer p;
    // Kept with the player because the sender reuses a saved player only when this address matches
    // its board's.
    p.url = http_.url().text();
    if (body.is_object() && body.contains("playerId") && body["playerId"].is_string() &&
        body.contains("secret") && body["secret"].is_string()) {
        p.playerId = body["playerId"].get<std::string>();
        p.secret = body["secret"].get<std::string>();
    }
    // Missing or non-string fields were left empty above, so this one check catches them along
    // with malformed ones.
    if (!p.valid()) return badAnswer(r, "a player");
    out = std::move(p);
    return a;
}

BoardAnswer OnlineBoard::report(const BoardPlayer& player, const std::string& board,
                                const std::string& reportId, int64_t score, int64_t playedAt,
                                int64_t now) {
    const std::string path = "/v1/boards/" + board + "/scores";
    // Built once and used for both the request and the signature: the HMAC covers these exact
    // bytes, and likewise the same path and the same `now` as in X-Timestamp.
    const std::string body =
        Json{{"reportId", reportId}, {"score", score}, {"playedAt", playedAt}}.dump();
    const engine::HttpResponse r =
        http_.post(path, body,
                   {{"X-Player", player.playerId},
                    {"X-Timestamp", std::to_string(now)},
                    {"X-Signature", signature(player.secret, path, now, body)}});
    return sort(r);
}

BoardAnswer OnlineBoard::top(const std::string& board, int count,
                             std::vector<LeaderboardEntry>& out) {
    const engine::HttpResponse r =
        http_.get("/v1/boards/" + board + "/top?n=" + std::to_string(count));
    BoardAnswer a = sort(r);
    if (a.kind != BoardAnswer::Kind::Done) return a;
    const Json body = object(r.body);
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array())
        return badAnswer(r, "a list of scores");
    std::vector<LeaderboardEntry> entries;
    for (const Json& e : body["entries"]) {
        // Tested before the entry is read, so rows beyond `count` are ignored even if malformed.
        if (static_cast<int>(entries.size()) == count) break;
        LeaderboardEntry entry;
        int64_t rank = 0;
        // One bad entry rejects the whole list. The upper bound on rank keeps the cast to int
        // below from overflowing.
        if (!e.is_object() || !integer(e, "rank", rank) || !integer(e, "score", entry.score) ||
            !integer(e, "playedAt", entry.reportedAt) || !e.contains("name") ||
            !e["name"].is_string() || rank < 1 || rank > 1'000'000'000)
            return badAnswer(r, "a list of scores");
        entry.rank = static_cast<int>(rank);
        entry.playerName = shownName(e["name"].get<std::string>());
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return a;
}

BoardAnswer OnlineBoard::place(const std::string& board, const std::string& playerId,
                               std::optional<OwnPlace>& out) {
    const engine::HttpResponse r = http_.get("/v1/boards/" + board + "/players/" + playerId);
    // Handled before sort(), which would call a 404 Refused; here it is a good answer that means
    // no place, and it clears whatever `out` held.
    if (r.status == 404) {
        out.reset();
        BoardAnswer a;
        a.kind = BoardAnswer::Kind::Done;
        a.status = 404;
        return a;
    }
    BoardAnswer a = sort(r);
    if (a.kind != BoardAnswer::Kind::Done) return a;
    const Json body = object(r.body);
    OwnPlace p;
    int64_t rank = 0;
    if (!body.is_object() || !integer(body, "rank", rank) || !integer(body, "best", p.score) ||
        rank < 1 || rank > 1'000'000'000)
        return badAnswer(r, "a player's place");
    p.rank = static_cast<int>(rank);
    out = p;
    return a;
}

std::string newDuckName() {
    char digits[8];
    // Padded with zeros to four digits: 42 gives "Duck 0042". Names can repeat; the board tells
    // players apart by playerId.
    std::snprintf(digits, sizeof digits, "%04u", engine::randomBelow(10000));
    return std::string("Duck ") + digits;
}
