// Load generator for the leaderboard service, over loopback.
//   pp_board_bench reports TARGETS PLAYERS CONNECTIONS
//       signs PLAYERS players in through TARGETS (HOST:PORT,...), then sends each of them a
//       burst of 10 signed reports (what the rate limit lets through at once) over CONNECTIONS
//       keep-alive connections spread over the targets; prints the reports per second.
//   pp_board_bench top TARGET CLUSTER_SEEDS PLAYERS REQUESTS
//       writes PLAYERS board entries and names straight into the cluster (pipelined, as the
//       service lays them out), then times REQUESTS top-20 queries on one keep-alive
//       connection; prints p50, p99 and the slowest.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/Crypto.h"
#include "server/Keys.h"
#include "server/Redis.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Player {
    std::string id, secret;
};

// Splits at commas and parses each part, so "a:1,b:2" gives two endpoints in the order written.
// Both the service targets and the cluster seeds come through here.
std::vector<board::Endpoint> endpoints(const std::string& list) {
    std::vector<board::Endpoint> out;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) out.push_back(board::parseEndpoint(part));
    return out;
}

// One client is one reusable connection: keep-alive spares each request a new handshake, and
// no-delay stops small requests from being held back to fill a packet. A reply may take 30 seconds
// before it counts as no answer.
httplib::Client connect(const board::Endpoint& e) {
    httplib::Client c(e.host, e.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(30, 0);
    return c;
}

// Wall-clock seconds, because these values are sent to the service as times. Durations are
// measured with the steady Clock instead, which a clock adjustment cannot move.
long long unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs work(0) to work(count - 1), each on its own thread with its own copy of the callable. It
// returns after all have joined, so lambdas may capture the caller's locals by reference and the
// caller can then read the results without a lock.
template <typename Work>
void onThreads(int count, Work work) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back(work, t);
    for (auto& t : threads) t.join();
}

int reports(const std::string& targetList, int playerCount, int connections) {
    auto targets = endpoints(targetList);
    // Sized in full before the threads start: each thread writes only its own elements and the
    // vector never reallocates, so no lock is needed.
    std::vector<Player> players(static_cast<size_t>(playerCount));
    std::atomic<int> signInFailures{0};
    onThreads(connections, [&](int t) {
        auto c = connect(targets[static_cast<size_t>(t) % targets.size()]);
        // Thread t takes every connections-th player from t on. With 10 players and 4 connections,
        // thread 1 has players 1, 5 and 9. The sending loop below divides the players the same
        // way.
        for (size_t i = static_cast<size_t>(t); i < players.size();
             i += static_cast<size_t>(connections)) {
            auto res = c.Post("/v1/players", R"({"name":"Bench Duck"})", "application/json");
            if (!res || res->status != 201) {
                std::fprintf(stderr, "sign-in failed: %s\n",
                             res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
                // A failure is counted and the thread goes on to its next player; the run stops
                // after the join, before anything is timed.
                ++signInFailures;
                continue;
            }
            auto j = json::parse(res->body);
            players[i] = {j["playerId"], j["secret"]};
        }
    });
    if (signInFailures > 0) {
        std::fprintf(stderr, "%d sign-ins failed\n", signInFailures.load());
        return 1;
    }
    const std::string path = "/v1/boards/puddle_panic_best_scores/scores";
    std::mutex lock;
    std::map<int, long long> statuses;
    std::atomic<long long> resent{0};
    std::atomic<int> ready{0};
    Clock::time_point start;
    onThreads(connections, [&](int t) {
        auto c = connect(targets[static_cast<size_t>(t) % targets.size()]);
        // Every connection is open before the clock starts.
        c.Get("/v1/health");
        // The last thread to arrive sets the start time while the others spin, which keeps
        // connection set-up out of the measurement.
        if (++ready == connections) start = Clock::now();
        while (ready < connections) std::this_thread::yield();
        std::mt19937 rng(static_cast<unsigned>(t));
        std::map<int, long long> mine;
        // Rounds are the outer loop, so a thread sends one report for each of its players before
        // any of them gets a second.
        for (int round = 0; round < 10; ++round) {
            for (size_t i = static_cast<size_t>(t); i < players.size();
                 i += static_cast<size_t>(connections)) {
                const Player& p = players[i];
                // Built once per report, outside the retry loop, so that every attempt carries the
                // same reportId.
                json body{{"reportId", board::randomHex(16)},
                          {"score", std::uniform_int_distribution<int>(0, 999)(rng)},
                          {"playedAt", unixNow()}};
                // Dumped once, because the signature covers these exact bytes and the same string
                // must be what is posted.
                std::string text = body.dump();
                // As the game does: a report that got no answer is sent again, same id.
                httplib::Result res{nullptr, httplib::Error::Unknown};
                for (int attempt = 0; attempt < 3; ++attempt) {
                    // Taken anew for each attempt, and the signature with it, since the signed
                    // text includes the timestamp.
                    std::string ts = std::to_string(unixNow());
                    httplib::Headers h{
                        {"X-Player", p.id},
                        {"X-Timestamp", ts},
                        {"X-Signature", board::hmacSha256Hex(
                                            p.secret, "POST\n" + path + "\n" + ts + "\n" + text)}};
                    res = c.Post(path.c_str(), h, text, "application/json");
                    // Any HTTP answer ends the attempts, even an error status; only a missing one
                    // leads to another try.
                    if (res) break;
                    ++resent;
                }
                // Status 0 stands for a report that had no answer in three attempts.
                ++mine[res ? res->status : 0];
            }
        }
        // Each thread tallies on its own and merges once at the end, so the lock is not contended
        // between requests.
        std::lock_guard<std::mutex> hold(lock);
        for (auto [status, n] : mine) statuses[status] += n;
    });
    // Read after the join, so the time runs until the slowest thread is done.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long long total = 0;
    for (auto [status, n] : statuses) total += n;
    std::printf("reports: %lld in %.2f s over %d connections to %zu processes: %.0f reports/s;",
                total, seconds, connections, targets.size(), static_cast<double>(total) / seconds);
    for (auto [status, n] : statuses) std::printf(" %d: %lld", status, n);
    std::printf("; sent again after no answer: %lld\n", resent.load());
    // Succeeds only if 200 is the sole status seen; a single refused or unanswered report makes
    // the exit code 1.
    return statuses.size() == 1 && statuses.count(200) ? 0 : 1;
}

int top(const std::string& target, const std::string& seeds, int playerCount, int requests) {
    board::RedisRouter::Options o;
    o.seeds = endpoints(seeds);
    o.cluster = true;
    board::RedisRouter store(o);
    board::Keys keys(16);
    // A fixed seed gives the same ids and scores on every run, so loading again rewrites the same
    // players instead of adding more.
    std::mt19937_64 rng(42);
    auto loadStart = Clock::now();
    std::vector<board::Command> batch;
    // Sends the collected commands together and empties the batch for reuse. Any error reply ends
    // the whole program, as timings on a partly loaded board would mean nothing.
    auto flush = [&] {
        for (const auto& r : store.runAll(batch)) {
            if (r.isError()) {
                std::fprintf(stderr, "load failed: %s\n", r.str.c_str());
                std::exit(1);
            }
        }
        batch.clear();
    };
    const std::string boardName = "puddle_panic_best_scores";
    for (int i = 0; i < playerCount; ++i) {
        // Two 64-bit numbers at 16 hex digits each, plus the terminating null, make 33 characters.
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                      static_cast<unsigned long long>(rng()));
        // The id decides the shard and the shard decides the slot, so a player's board entry and
        // name carry the same slot.
        int shard = keys.shardOf(id);
        int slot = board::Keys::slotOf(shard);
        long long score = static_cast<long long>(rng() % 1000);
        long long playedAt = 1766000000 + static_cast<long long>(rng() % 1000000);
        batch.push_back(
            {slot,
             {"ZADD", board::Keys::board(shard, boardName),
              std::to_string(static_cast<long long>(board::encodeEntry(score, playedAt))), id}});
        batch.push_back(
            {slot, {"HSET", board::Keys::player(shard, id), "name", "Duck " + std::to_string(i)}});
        // Each player adds two commands, so a full batch holds 10000 players. The flush after the
        // loop sends the remainder.
        if (batch.size() >= 20000) flush();
    }
    flush();
    double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();

    auto c = connect(board::parseEndpoint(target));
    std::vector<double> micros;
    for (int i = 0; i < requests + 200; ++i) {
        auto t0 = Clock::now();
        auto res = c.Get("/v1/boards/puddle_panic_best_scores/top?n=20");
        // The time is taken before the reply is checked, which leaves JSON parsing out of it.
        auto us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        // A list shorter than 20 also counts as a failure, so the board needs at least 20 players.
        if (!res || res->status != 200 || json::parse(res->body)["entries"].size() != 20) {
            std::fprintf(stderr, "a top query failed\n");
            return 1;
        }
        if (i >= 200) micros.push_back(us);  // the first ones warm the connections up
    }
    std::sort(micros.begin(), micros.end());
    // Picks the sample at rank q of the sorted times, rounding down: with 1000 samples, 0.99 * 999
    // = 989.01 gives index 989.
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    std::printf(
        "top 20 of %d players (loaded in %.1f s): %d queries, p50 %.2f ms, p99 %.2f ms, slowest "
        "%.2f ms\n",
        playerCount, loadSeconds, requests, at(0.5) / 1000, at(0.99) / 1000, micros.back() / 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    // The argument count must match exactly, otherwise the usage text is printed and the exit code
    // is 2. std::stoi throws if a count does not start with a number.
    if (a.size() == 4 && a[0] == "reports") return reports(a[1], std::stoi(a[2]), std::stoi(a[3]));
    if (a.size() == 5 && a[0] == "top") return top(a[1], a[2], std::stoi(a[3]), std::stoi(a[4]));
    std::fprintf(stderr,
                 "usage: pp_board_bench reports HOST:PORT[,...] PLAYERS CONNECTIONS\n"
                 "       pp_board_bench top HOST:PORT CLUSTER_HOST:PORT[,...] PLAYERS REQUESTS\n");
    return 2;
}
