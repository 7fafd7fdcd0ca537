// Sign-in, reports, the top and a player's rank, the same table of reports on one Redis node and
// on a 3-master cluster, and a report sent again after its answer was lost.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "RedisProcesses.h"

namespace boardtest {
namespace {

using nlohmann::json;

struct Layout {
    const char* name;
    LocalRedis::Kind kind;
    int shards;
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class BoardOn : public ::testing::TestWithParam<Layout> {};

struct Step {
    const char* who;
    long long score, playedAt;
    long long best, rank;  // the report's answer, then the place the player is shown
};

// Ties on purpose: Bob and Cat end on 300 (Cat earlier), Eve and Gus on 120 at the same moment
// (then the player id decides); Ann's 90 and Bob's second 300 leave their best and its date.
const Step kSteps[] = {
    {"Ann", 120, 1000, 120, 1}, {"Bob", 300, 1001, 300, 1}, {"Ann", 90, 1002, 120, 2},
    {"Cat", 300, 999, 300, 1},  {"Dan", 0, 1003, 0, 4},     {"Eve", 120, 1000, 120, 3},
    {"Ann", 500, 1005, 500, 1}, {"Fay", 999, 1006, 999, 1}, {"Bob", 300, 1010, 300, 3},
    {"Gus", 120, 1000, 120, 5},
};

struct Expected {
    const char* who;
    long long rank, score, playedAt;
};

TEST_P(BoardOn, ReportsRankAndTopFollowTheBestScores) {
    LocalRedis redis(GetParam().kind);
    ServiceOptions o;
    o.shards = GetParam().shards;
    Service service(redis, o);
    auto c = service.client();
    std::map<std::string, Player> players;
    for (const char* who : {"Ann", "Bob", "Cat", "Dan", "Eve", "Fay", "Gus", "Hal"}) {
        players[who] = signIn(c, who);
    }
    for (const auto& s : kSteps) {
        auto res = postReport(c, players[s.who], {newReportId(), s.score, s.playedAt});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << s.who << " " << s.score << ": " << res->body;
        EXPECT_EQ(json::parse(res->body), (json{{"best", s.best}}))
            << s.who << " reports " << s.score;
        auto place =
            c.Get(("/v1/boards/puddle_panic_best_scores/players/" + players[s.who].id).c_str());
        ASSERT_TRUE(place);
        ASSERT_EQ(place->status, 200) << s.who;
        json p = json::parse(place->body);
        EXPECT_EQ(p["best"], s.best) << s.who << " after reporting " << s.score;
        EXPECT_EQ(p["rank"], s.rank) << s.who << " after reporting " << s.score;
    }

    // Eve and Gus tie completely: the lower player id comes first.
    bool eveFirst = players["Eve"].id < players["Gus"].id;
    std::vector<Expected> top = {{"Fay", 1, 999, 1006},
                                 {"Ann", 2, 500, 1005},
                                 {"Cat", 3, 300, 999},
                                 {"Bob", 3, 300, 1001},
                                 {eveFirst ? "Eve" : "Gus", 5, 120, 1000},
                                 {eveFirst ? "Gus" : "Eve", 5, 120, 1000},
                                 {"Dan", 7, 0, 1003}};
    auto topOf = [&](const std::string& query, size_t count) {
        auto res = c.Get(("/v1/boards/puddle_panic_best_scores/top" + query).c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        json want = json::array();
        for (size_t i = 0; i < count; ++i) {
            const auto& e = top[i];
            want.push_back({{"rank", e.rank},
                            {"playerId", players[e.who].id},
                            {"name", e.who},
                            {"score", e.score},
                            {"playedAt", e.playedAt}});
        }
        EXPECT_EQ(json::parse(res->body)["entries"], want) << query;
    };
    topOf("", top.size());
    topOf("?n=3", 3);  // cut between Cat and Bob, who share the rank
    topOf("?n=100", top.size());

    for (const auto& e : top) {
        auto res =
            c.Get(("/v1/boards/puddle_panic_best_scores/players/" + players[e.who].id).c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << e.who;
        EXPECT_EQ(json::parse(res->body),
                  (json{{"best", e.score}, {"rank", e.rank}, {"playedAt", e.playedAt}}))
            << e.who;
    }
    // Hal signed in but never played; nobody played on the other board.
    auto none = c.Get(("/v1/boards/puddle_panic_best_scores/players/" + players["Hal"].id).c_str());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
    auto other = c.Get(("/v1/boards/another_board/players/" + players["Ann"].id).c_str());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    auto empty = c.Get("/v1/boards/another_board/top");
    ASSERT_TRUE(empty);
    EXPECT_EQ(json::parse(empty->body), (json{{"entries", json::array()}}));
}

// A report answered twice must look the same both times, even after the board has moved on,
// and must not be charged to the player's bucket again: with a burst of 3 and no refill to
// speak of, exactly two new reports pass after it.
void expectChargedOnce(httplib::Client& c, const Player& p) {
    for (int i = 0; i < 2; ++i) {
        auto res = postReport(c, p, {newReportId(), 10, now()});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << "new report " << i << ": " << res->body;
    }
    auto over = postReport(c, p, {newReportId(), 10, now()});
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 429);
}

ServiceOptions burstOfThree() {
    ServiceOptions o;
    o.reportBurst = 3;
    o.reportRefillMs = 600000;
    return o;
}

TEST_P(BoardOn, AReportSentAgainCountsOnceAndAnswersAsTheFirstTime) {
    LocalRedis redis(GetParam().kind);
    Service service(redis, burstOfThree());
    auto c = service.client();
    Player ann = signIn(c, "Ann");
    Player bob = signIn(c, "Bob");
    Report first{newReportId(), 200, 5000};
    auto res = postReport(c, ann, first);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(json::parse(res->body), (json{{"best", 200}}));
    ASSERT_EQ(postReport(c, bob, {newReportId(), 300, 5001})->status, 200);

    Report sameIdOtherScore = first;
    sameIdOtherScore.score = 900;
    for (const Report& again : {first, first, sameIdOtherScore}) {
        auto retry = postReport(c, ann, again);
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->status, 200);
        EXPECT_EQ(json::parse(retry->body), (json{{"best", 200}}));
    }
    auto mine = c.Get(("/v1/boards/puddle_panic_best_scores/players/" + ann.id).c_str());
    EXPECT_EQ(json::parse(mine->body), (json{{"best", 200}, {"rank", 2}, {"playedAt", 5000}}));
    expectChargedOnce(c, ann);
}

// Sends a whole signed report and closes the connection without reading a byte of the answer.
void sendAndHangUp(int port, const Player& p, const Report& r) {
    std::string path = "/v1/boards/puddle_panic_best_scores/scores";
    std::string body = reportBody(r);
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [k, v] : signedHeaders(p, path, body, now())) request += k + ": " + v + "\r\n";
    request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    ::close(fd);
}

TEST_P(BoardOn, AReportWhoseAnswerWasNeverReadCountsOnceWhenSentAgain) {
    LocalRedis redis(GetParam().kind);
    Service service(redis, burstOfThree());
    auto c = service.client();
    Player ann = signIn(c, "Ann");
    Report r{newReportId(), 321, 7000};
    sendAndHangUp(service.port(), ann, r);
    // The game sends it again at once, perhaps while the first is still being written.
    auto retry = postReport(c, ann, r);
    ASSERT_TRUE(retry);
    ASSERT_EQ(retry->status, 200) << retry->body;
    EXPECT_EQ(json::parse(retry->body), (json{{"best", 321}}));
    expectChargedOnce(c, ann);
}

INSTANTIATE_TEST_SUITE_P(, BoardOn,
                         ::testing::Values(Layout{"OneNode", LocalRedis::Kind::OneNode, 16},
                                           Layout{"OneNodeOneShard", LocalRedis::Kind::OneNode, 1},
                                           Layout{"Cluster", LocalRedis::Kind::Cluster, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boardtest
