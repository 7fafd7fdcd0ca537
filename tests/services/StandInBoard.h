#pragma once
// A small online board for the client's tests: a real HTTP server on loopback that speaks the
// board's protocol (sign-in, signed reports counted once per report id, the top, a player's
// place) and keeps everything in memory. It is the client's peer, with a few levers a real
// board pulls on bad days: it can be down (nothing listens on its port), answer the next
// requests with a failure, take a report and never answer, or think for a while before each
// answer.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Json.h"
#include "services/OnlineBoard.h"
#include "tests/support/FreePort.h"

class StandInBoard {
  public:
    struct Report {
        std::string playerId, reportId;
        int64_t score = 0;
    };
    struct Player {
        std::string name, secret;
        int64_t best = -1, bestAt = 0;
    };

    // Down until up(): a free port is picked and kept for every time the board comes up.
    StandInBoard() {
        port_ = testsupport::freeLoopbackPort();
        if (port_ == 0) throw std::runtime_error("no free port");
    }
    ~StandInBoard() { down(); }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    engine::HttpUrl httpUrl() const {
        std::string error;
        return *engine::parseHttpUrl(url(), error);
    }

    void up() {
        if (server_) return;
        server_ = std::make_unique<httplib::Server>();
        // Going down waits for the connections kept open: not for long.
        server_->set_keep_alive_timeout(1);
        route(*server_);
        if (!server_->bind_to_port("127.0.0.1", port_)) throw std::runtime_error("port taken");
        thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    }
    void down() {
        if (!server_) return;
        server_->stop();
        thread_.join();
        server_.reset();
    }

    // The next `count` requests of any kind get `status` (with Retry-After when >= 0).
    void failNext(int count, int status, const std::string& error, int retryAfter = -1) {
        std::lock_guard lock(mutex_);
        failures_ = count, failStatus_ = status, failError_ = error, retryAfter_ = retryAfter;
    }
    // The next `count` reports are taken, and their answers held back for `holdMs`: longer than
    // the client waits, so it never hears them.
    void dropAnswers(int count, int holdMs) {
        std::lock_guard lock(mutex_);
        drops_ = count, dropHoldMs_ = holdMs;
    }
    // Every request waits this long before it is looked at.
    void thinkFor(int ms) { thinkMs_ = ms; }

    // A player who is already on the board.
    std::string addPlayer(const std::string& name, int64_t best, int64_t at) {
        std::lock_guard lock(mutex_);
        const std::string id = engine::randomHex(16);
        players_[id] = {name, engine::randomHex(32), best, at};
        return id;
    }

    std::vector<Report> reportsCounted() {
        std::lock_guard lock(mutex_);
        return counted_;
    }
    std::vector<Report> reportRequests() {  // every signed report that came, resends included
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int signIns() {
        std::lock_guard lock(mutex_);
        return signIns_;
    }
    int started() const { return started_; }
    int answered() const { return answered_; }
    std::map<std::string, Player> players() {
        std::lock_guard lock(mutex_);
        return players_;
    }

  private:
    using Json = engine::Json;

    static void answer(httplib::Response& res, int status, const Json& body) {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }

    // 1 + the players with a strictly higher best.
    int rankOf(int64_t best) const {
        int rank = 1;
        for (const auto& [id, p] : players_)
            if (p.best > best) ++rank;
        return rank;
    }

    // Takes the request when a lever says so; true when it has been answered here.
    bool lever(httplib::Response& res) {
        ++started_;
        if (thinkMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(thinkMs_.load()));
        std::lock_guard lock(mutex_);
        if (failures_ <= 0) return false;
        --failures_;
        if (retryAfter_ >= 0) res.set_header("Retry-After", std::to_string(retryAfter_));
        answer(res, failStatus_, {{"error", failError_}});
        return true;
    }

    void route(httplib::Server& s) {
        s.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
            if (!lever(res)) signIn(req, res);
            ++answered_;
        });
        s.Post(R"(/v1/boards/([a-z0-9_]+)/scores)",
               [this](const httplib::Request& req, httplib::Response& res) {
                   if (!lever(res)) report(req, res);
                   ++answered_;
               });
        s.Get(R"(/v1/boards/([a-z0-9_]+)/top)",
              [this](const httplib::Request& req, httplib::Response& res) {
                  if (!lever(res)) top(req, res);
                  ++answered_;
              });
        s.Get(R"(/v1/boards/([a-z0-9_]+)/players/([0-9a-f]{32}))",
              [this](const httplib::Request& req, httplib::Response& res) {
                  if (lever(res)) return void(++answered_);
                  std::lock_guard lock(mutex_);
                  const auto p = players_.find(req.matches[2]);
                  if (p == players_.end() || p->second.best < 0)
                      answer(res, 404, {{"error", "no score"}});
                  else
                      answer(res, 200,
                             {{"best", p->second.best},
                              {"rank", rankOf(p->second.best)},
                              {"playedAt", p->second.bestAt}});
                  ++answered_;
              });
    }

    void signIn(const httplib::Request& req, httplib::Response& res) {
        const engine::JsonParse p = engine::parseJsonBounded(req.body, 4);
        if (!p.error.empty() || !p.value.is_object() || !p.value.contains("name") ||
            !p.value["name"].is_string())
            return answer(res, 400, {{"error", "bad name"}});
        std::lock_guard lock(mutex_);
        ++signIns_;
        const std::string id = engine::randomHex(16), secret = engine::randomHex(32);
        players_[id] = {p.value["name"].get<std::string>(), secret};
        answer(res, 201, {{"playerId", id}, {"secret", secret}});
    }

    void report(const httplib::Request& req, httplib::Response& res) {
        const std::string playerId = req.get_header_value("X-Player");
        const std::string stamp = req.get_header_value("X-Timestamp");
        const std::string signature = req.get_header_value("X-Signature");
        const engine::JsonParse p = engine::parseJsonBounded(req.body, 4);
        if (!p.error.empty() || !p.value.is_object() || p.value.size() != 3 ||
            !p.value.contains("reportId") || !p.value["reportId"].is_string() ||
            !p.value.contains("score") || !p.value["score"].is_number_integer() ||
            !p.value.contains("playedAt") || !p.value["playedAt"].is_number_integer())
            return answer(res, 400, {{"error", "bad report"}});
        std::unique_lock lock(mutex_);
        const auto player = players_.find(playerId);
        if (player == players_.end()) return answer(res, 401, {{"error", "unknown player"}});
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        if (stamp.empty() || std::llabs(std::stoll(stamp) - now) > 300 ||
            signature != OnlineBoard::signature(player->second.secret, req.path, std::stoll(stamp),
                                                req.body))
            return answer(res, 401, {{"error", "bad signature"}});
        const int64_t score = p.value["score"].get<int64_t>();
        if (score < 0 || score > 999) return answer(res, 422, {{"error", "score out of range"}});
        const Report r{playerId, p.value["reportId"].get<std::string>(), score};
        requests_.push_back(r);
        if (seen_.insert(playerId + r.reportId).second) {
            counted_.push_back(r);
            if (score > player->second.best) {
                player->second.best = score;
                player->second.bestAt = p.value["playedAt"].get<int64_t>();
            }
        }
        answer(res, 200, {{"best", player->second.best}, {"rank", rankOf(player->second.best)}});
        if (drops_ > 0) {
            --drops_;
            const int hold = dropHoldMs_;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(hold));
        }
    }

    void top(const httplib::Request& req, httplib::Response& res) {
        const size_t n = req.has_param("n") ? std::stoul(req.get_param_value("n")) : 20;
        std::lock_guard lock(mutex_);
        std::vector<std::pair<std::string, Player>> ranked;
        for (const auto& [id, p] : players_)
            if (p.best >= 0) ranked.emplace_back(id, p);
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            if (a.second.best != b.second.best) return a.second.best > b.second.best;
            if (a.second.bestAt != b.second.bestAt) return a.second.bestAt < b.second.bestAt;
            return a.first < b.first;
        });
        Json entries = Json::array();
        for (size_t i = 0; i < ranked.size() && i < n; ++i)
            entries.push_back({{"rank", rankOf(ranked[i].second.best)},
                               {"playerId", ranked[i].first},
                               {"name", ranked[i].second.name},
                               {"score", ranked[i].second.best},
                               {"playedAt", ranked[i].second.bestAt}});
        answer(res, 200, {{"entries", entries}});
    }

    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;

    std::mutex mutex_;
    std::map<std::string, Player> players_;
    std::set<std::string> seen_;
    std::vector<Report> counted_, requests_;
    int signIns_ = 0;
    int failures_ = 0, failStatus_ = 0, retryAfter_ = -1;
    std::string failError_;
    int drops_ = 0, dropHoldMs_ = 0;
    std::atomic<int> thinkMs_{0}, started_{0}, answered_{0};
};
