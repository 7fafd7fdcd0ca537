// A Redis master dies while players report. With one replica required per write, every report
// the service confirmed is still on the board once the replica has taken over.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "RedisProcesses.h"
#include "server/Keys.h"

namespace boardtest {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct Tally {
    long long confirmed = -1;  // the highest score answered 200
    long long sent = -1;       // the highest score sent at all
    bool confirmedAfterKill = false;
};

TEST(Failover, NoConfirmedScoreIsLostWhenAMasterDies) {
    LocalRedis redis(LocalRedis::Kind::Cluster);
    ServiceOptions o;
    o.minReplicas = 1;
    o.reportBurst = 1000000;  // this test is about durability, not pacing
    o.reportRefillMs = 1;
    Service service(redis, o);
    board::Keys keys(16);

    auto setup = service.client();
    std::vector<Player> players;
    for (int i = 0; i < 48; ++i) players.push_back(signIn(setup, "Duck " + std::to_string(i)));
    int victim = redis.masterOf(board::Keys::slotOf(keys.shardOf(players[0].id)));
    auto onVictim = [&](const Player& p) {
        return redis.masterOf(board::Keys::slotOf(keys.shardOf(p.id))) == victim;
    };
    std::vector<bool> victimPlayer;
    for (const auto& p : players) victimPlayer.push_back(onVictim(p));

    std::mutex lock;
    std::map<std::string, Tally> tally;
    std::atomic<bool> killed{false}, done{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            auto c = service.client();
            c.set_read_timeout(15, 0);
            std::vector<long long> next(players.size(), 0);
            while (!done) {
                for (size_t i = static_cast<size_t>(w); i < players.size() && !done; i += 4) {
                    if (next[i] > 999) continue;
                    // A report is sent until it is answered, with the same id, as the game does.
                    Report r{newReportId(), next[i]++, now()};
                    bool wasKilled = killed;
                    {
                        std::lock_guard<std::mutex> hold(lock);
                        tally[players[i].id].sent = r.score;
                    }
                    auto res = postReport(c, players[i], r);
                    if (res && res->status == 200) {
                        std::lock_guard<std::mutex> hold(lock);
                        auto& t = tally[players[i].id];
                        t.confirmed = std::max(t.confirmed, r.score);
                        if (wasKilled) t.confirmedAfterKill = true;
                    } else if (res) {
                        EXPECT_EQ(res->status, 503) << res->body;
                    }
                }
            }
        });
    }
    std::this_thread::sleep_for(1500ms);
    redis.kill(victim);
    killed = true;
    std::this_thread::sleep_for(7s);
    done = true;
    for (auto& t : workers) t.join();

    auto c = service.client();
    int victimsConfirmedBefore = 0, othersConfirmedAfter = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        const Tally& t = tally[players[i].id];
        if (t.confirmed < 0) continue;
        if (victimPlayer[i]) ++victimsConfirmedBefore;
        if (!victimPlayer[i] && t.confirmedAfterKill) ++othersConfirmedAfter;
        auto res = c.Get(("/v1/boards/puddle_panic_best_scores/players/" + players[i].id).c_str());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << "a confirmed player is missing: " << res->body;
        long long best = json::parse(res->body)["best"];
        EXPECT_GE(best, t.confirmed) << "a confirmed score was lost";
        EXPECT_LE(best, t.sent);
    }
    // Not a vacuous pass: the dead master's players had confirmed scores, and the rest of the
    // board kept confirming after the kill.
    EXPECT_GT(victimsConfirmedBefore, 0);
    EXPECT_GT(othersConfirmedAfter, 0);
}

// With one replica required and none left, nothing is confirmed: not a new report, and not a
// repeat of one confirmed before (its answer is kept, but the store cannot say a replica still
// holds it). The game keeps both and sends them again later.
TEST(Failover, WithoutReplicasNoReportIsConfirmed) {
    LocalRedis redis(LocalRedis::Kind::Cluster);
    ServiceOptions o;
    o.minReplicas = 1;
    Service service(redis, o);
    auto c = service.client();
    Player ann = signIn(c, "Ann");
    Report first{newReportId(), 400, now()};
    auto res = postReport(c, ann, first);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;

    std::vector<int> masters;
    for (int shard = 0; shard < 16; ++shard) {
        masters.push_back(redis.masterOf(board::Keys::slotOf(shard)));
    }
    for (int port : redis.ports()) {
        if (std::find(masters.begin(), masters.end(), port) == masters.end()) redis.kill(port);
    }
    for (const Report& r : {first, Report{newReportId(), 500, now()}}) {
        auto refused = postReport(c, ann, r);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 503) << "report of " << r.score << ": " << refused->body;
        EXPECT_EQ(json::parse(refused->body), (json{{"error", "not replicated"}}));
    }
}

// The cluster and our client must agree on every key's slot, or each command would cost a
// redirection (and a wrong tag would split a report's keys over two nodes).
TEST(KeySlot, AgreesWithTheCluster) {
    LocalRedis redis(LocalRedis::Kind::Cluster);
    const std::vector<std::string> keys = {
        "pp:{pp:0}:board:puddle_panic_best_scores",
        "pp:{pp:15}:player:0123",
        "{user1000}.following",
        "foo{}{bar}",
        "foo{{bar}}zap",
        "foo{bar}{zap}",
        "{bar",
        "no tag at all",
        "",
        "{}",
        std::string("\xff\x00x", 3),
    };
    for (const auto& key : keys) {
        std::string slot = redis.run({"CLUSTER", "KEYSLOT", key}, "x");
        EXPECT_EQ(std::to_string(board::keySlot(key)), slot) << "key \"" << key << "\"";
    }
    for (int shard = 0; shard < 16; ++shard) {
        EXPECT_EQ(board::Keys::slotOf(shard), board::keySlot(board::Keys::board(shard, "b")));
    }
}

}  // namespace
}  // namespace boardtest
