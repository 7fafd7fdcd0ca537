// Requests the board refuses: each answers with its status and leaves every key in Redis as it
// was. Names that look like SQL or Redis commands are only text: stored and shown as given.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "RedisProcesses.h"
#include "server/Crypto.h"

namespace boardtest {
namespace {

using nlohmann::json;

// The path is signed as well as posted, so the cases that share this constant keep the two equal
// unless a mismatch is what they test.
const std::string kScores = "/v1/boards/puddle_panic_best_scores/scores";

struct Request {
    std::string path = kScores;
    httplib::Headers headers;
    std::string body;
};

// What a refused case may use: a player who has played once, and a well-formed report.
struct Context {
    Player player;
    // Signs exactly the bytes that are sent, to the path they are sent to. A case built this way
    // has a matching signature, so its refusal comes from the body or the timestamp.
    Request signedReport(const std::string& body, long long timestamp) const {
        return {kScores, signedHeaders(player, kScores, body, timestamp), body};
    }
    Request signedReport(const std::string& body) const { return signedReport(body, now()); }
};

// Takes a fresh report id on each call, so no case repeats the id of the report stored during
// setup. A fixed playedAt leaves the score as the value under test.
std::string body(long long score, long long playedAt = 1766550000) {
    return reportBody({newReportId(), score, playedAt});
}

struct RefusedReport {
    const char* name;
    int status;
    // Lambdas without captures convert to this plain pointer. The table is built before any server
    // or player exists, so a case gets the player as an argument and builds its request, clock
    // reading included, while its test runs.
    Request (*make)(const Context&);
};

const RefusedReport kRefusedReports[] = {
    {"SignedWithAnotherSecret", 401,
     [](const Context& c) {
         // Keeps the real player's id and swaps only the secret, so the player is known and the
         // signature alone is wrong.
         Player forger = c.player;
         forger.secret = std::string(64, 'a');
         std::string b = body(500);
         return Request{kScores, signedHeaders(forger, kScores, b, now()), b};
     }},
    {"BodyChangedAfterSigning", 401,
     [](const Context& c) {
         // The headers still carry the signature made for a score of 5, while the body sent says
         // 999.
         Request r = c.signedReport(body(5));
         json j = json::parse(r.body);
         j["score"] = 999;
         r.body = j.dump();
         return r;
     }},
    {"SignedForAnotherBoard", 401,
     [](const Context& c) {
         // The signature covers the path of another board, but the request goes to kScores. A
         // signature must not carry over from one board to another.
         std::string b = body(500);
         return Request{kScores, signedHeaders(c.player, "/v1/boards/other/scores", b, now()), b};
     }},
    {"TimestampFiveMinutesOld", 401,
     [](const Context& c) { return c.signedReport(body(500), now() - 301); }},
    {"TimestampFiveMinutesAhead", 401,
     [](const Context& c) { return c.signedReport(body(500), now() + 301); }},
    {"NoSignature", 401,
     [](const Context&) {
         return Request{kScores, {}, body(500)};
     }},
    {"UnknownPlayer", 401,
     [](const Context& c) {
         // An id that never signed in, signed with a secret that does belong to a player: knowing
         // some valid secret is not enough.
         Player stranger{board::randomHex(16), c.player.secret, "x"};
         std::string b = body(500);
         return Request{kScores, signedHeaders(stranger, kScores, b, now()), b};
     }},
    {"PlayerHeaderCarryingACommand", 401,
     [](const Context& c) {
         Request r = c.signedReport(body(500));
         // httplib::Headers is a multimap, so emplace alone would add a second X-Player beside the
         // first. The old one has to go for the altered value to be the one sent.
         r.headers.erase("X-Player");
         r.headers.emplace("X-Player", c.player.id + " FLUSHALL");
         return r;
     }},
    {"Score1000", 422, [](const Context& c) { return c.signedReport(body(1000)); }},
    {"ScoreMinus1", 422, [](const Context& c) { return c.signedReport(body(-1)); }},
    {"ScoreBeyond64Bits", 422,
     [](const Context& c) {
         // 18446744073709551615 is 2^64 - 1, more than the long long in Report can hold, so the
         // JSON is written by hand. It is still a whole number, hence 422 as for 1000 and -1,
         // while a fraction or a text gets 400.
         return c.signedReport(R"({"reportId":")" + newReportId() +
                               R"(","score":18446744073709551615,"playedAt":1})");
     }},
    {"ScoreWithAFraction", 400,
     [](const Context& c) {
         return c.signedReport(R"({"reportId":")" + newReportId() +
                               R"(","score":12.5,"playedAt":1})");
     }},
    {"ScoreAsText", 400,
     [](const Context& c) {
         return c.signedReport(R"({"reportId":")" + newReportId() +
                               R"(","score":"120","playedAt":1})");
     }},
    {"ExtraMember", 400,
     [](const Context& c) {
         // Starts from a valid body, adds one member and signs the result, so the extra member is
         // the only thing wrong with it.
         json j = json::parse(body(5));
         j["best"] = 999;
         return c.signedReport(j.dump());
     }},
    {"MissingPlayedAt", 400,
     [](const Context& c) {
         return c.signedReport(json{{"reportId", newReportId()}, {"score", 5}}.dump());
     }},
    {"PlayedAtNegative", 400, [](const Context& c) { return c.signedReport(body(5, -1)); }},
    {"ReportIdNotHex", 400,
     [](const Context& c) {
         return c.signedReport(reportBody({"FLUSHALL", 5, 1}));
     }},
    {"NotJson", 400, [](const Context& c) { return c.signedReport("score=999"); }},
    {"BoardNameWithAHashTag", 400,
     [](const Context& c) {
         // Redis Cluster hashes only the text between braces when it picks a key's slot, so a
         // board name like this could steer where a key lands. The same path is signed and posted,
         // which leaves the name as the only fault.
         std::string path = "/v1/boards/x{pp:1}/scores";
         std::string b = body(5);
         return Request{path, signedHeaders(c.player, path, b, now()), b};
     }},
    {"TenMegabyteBody", 413,
     [](const Context& c) {
         // 10 << 20 is 10485760 bytes of padding, so the whole body is a little over 10 MiB. The
         // pad member alone would earn a 400 like ExtraMember; expecting 413 means that size is
         // judged first.
         std::string b = json{{"reportId", newReportId()},
                              {"score", 5},
                              {"playedAt", 1},
                              {"pad", std::string(10 << 20, 'x')}}
                             .dump();
         return c.signedReport(b);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RefusedReport& r, std::ostream* os) { *os << r.name; }

class RefusedReportTest : public ::testing::TestWithParam<RefusedReport> {};

TEST_P(RefusedReportTest, IsRefusedAndChangesNothing) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    Service service(redis);
    auto c = service.client();
    Context ctx{signIn(c, "Ann")};
    // Puts a score in the store first, so the fingerprint has a player and a result that a wrongly
    // accepted request could alter.
    ASSERT_EQ(postReport(c, ctx.player, {newReportId(), 120, 1000})->status, 200);
    std::string before = redis.fingerprint();

    Request r = GetParam().make(ctx);
    auto res = c.Post(r.path.c_str(), r.headers, r.body, "application/json");
    // Without a response the Result is empty and must not be dereferenced, so a transport error
    // ends the test here.
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, GetParam().status) << res->body;
    // With exceptions off, a body that is not JSON parses to a discarded value, for which contains
    // is false. The check then fails and prints the body instead of throwing.
    EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error")) << res->body;
    EXPECT_EQ(redis.fingerprint(), before);
}

// The empty prefix leaves test names like
// RefusedReportTest.IsRefusedAndChangesNothing/ScoreMinus1. Case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, RefusedReportTest, ::testing::ValuesIn(kRefusedReports),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedSignIn {
    const char* name;
    int status;
    std::string body;
};

// dump escapes control characters and quotes, so an odd name arrives inside valid JSON and is
// refused for itself. It throws on invalid UTF-8, which is why the NotUtf8 case joins its bytes by
// hand.
std::string named(const std::string& name) { return json{{"name", name}}.dump(); }

const RefusedSignIn kRefusedSignIns[] = {
    {"ControlCharacters", 400, named("\x01\x02\x03")},
    {"NewlineInside", 400, named("Duck\nDuck")},
    {"CommandBetweenLineBreaks", 400, named("\r\nFLUSHALL\r\n")},
    {"Delete", 400, named("Duck\x7f")},
    {"C1Control", 400, named("Duck\xc2\x85")},
    {"Empty", 400, named("")},
    {"TwentyFiveCharacters", 400, named(std::string(25, 'd'))},
    {"LeadingSpace", 400, named(" Duck")},
    {"TrailingSpace", 400, named("Duck ")},
    {"NotUtf8", 400, R"({"name": "Duck)" + std::string("\xff\xfe") + R"("})"},
    {"NameNotText", 400, R"({"name": 5})"},
    {"ExtraMember", 400, R"({"name": "Duck", "playerId": "00000000000000000000000000000000"})"},
    {"TenMegabyteName", 413, named(std::string(10 << 20, 'd'))},
};

void PrintTo(const RefusedSignIn& r, std::ostream* os) { *os << r.name; }

class RefusedSignInTest : public ::testing::TestWithParam<RefusedSignIn> {};

TEST_P(RefusedSignInTest, IsRefusedAndChangesNothing) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    Service service(redis);
    auto c = service.client();
    Player ann = signIn(c, "Ann");
    ASSERT_EQ(postReport(c, ann, {newReportId(), 120, 1000})->status, 200);
    std::string before = redis.fingerprint();
    // Signing in carries no signature headers, so the body alone decides the answer.
    auto res = c.Post("/v1/players", GetParam().body, "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, GetParam().status) << res->body;
    EXPECT_EQ(redis.fingerprint(), before);
}

INSTANTIATE_TEST_SUITE_P(, RefusedSignInTest, ::testing::ValuesIn(kRefusedSignIns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OddNames, AreStoredAsGivenAndShownBackByteForByte) {
    const std::vector<std::string> names = {
        "'; DROP TABLE players;--",
        "FLUSHALL",
        "{pp:3}",
        "%s%n%x",
        "<b>duck</b>",
        "\"quoted\" \\ back",
        "日本語のアヒル",
        std::string() + "\xf0\x9f\xa6\x86" + " x23",
    };
    LocalRedis redis(LocalRedis::Kind::OneNode);
    Service service(redis);
    auto c = service.client();
    // 24 ducks: the longest name, 96 bytes.
    std::vector<std::string> all = names;
    std::string ducks;
    // Each duck is one character of four bytes. This name is accepted while 25 plain letters are
    // refused, so the limit counts characters, not bytes.
    for (int i = 0; i < 24; ++i) ducks += "\xf0\x9f\xa6\x86";
    all.push_back(ducks);
    // Keyed by player id, so the check does not depend on the order in which the board lists its
    // entries.
    std::map<std::string, std::string> nameOf;
    long long score = 1;
    for (const auto& name : all) {
        Player p = signIn(c, name);
        ASSERT_FALSE(p.id.empty()) << name;
        nameOf[p.id] = name;
        ASSERT_EQ(postReport(c, p, {newReportId(), score++, 1000})->status, 200);
    }
    // Asks for more entries than the nine players signed in, so none is cut off by the limit.
    auto res = c.Get("/v1/boards/puddle_panic_best_scores/top?n=100");
    ASSERT_TRUE(res);
    auto entries = json::parse(res->body)["entries"];
    // Had the name FLUSHALL run as a command, the players stored before it would be gone and the
    // count would fall short of nine.
    ASSERT_EQ(entries.size(), all.size()) << "a name ran as a command";
    for (const auto& e : entries) {
        EXPECT_EQ(e["name"].get<std::string>(), nameOf[e["playerId"].get<std::string>()]);
    }
}

}  // namespace
}  // namespace boardtest
