#pragma once
// Real Redis for the board's tests: one node or a 3-master cluster with a replica each, started
// by tools/redis/cluster.sh on free ports in a temporary folder and stopped with the fixture.
// Also the board service itself, served in-process over real HTTP on a free port.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Board.h"
#include "server/HttpServer.h"

namespace boardtest {

std::string makeTempDir();
// A loopback port nobody listens on at the moment of asking.
int freePort();

class LocalRedis {
  public:
    enum class Kind { OneNode, Cluster };
    explicit LocalRedis(Kind kind);
    ~LocalRedis();
    LocalRedis(const LocalRedis&) = delete;
    LocalRedis& operator=(const LocalRedis&) = delete;

    Kind kind() const { return kind_; }
    std::vector<board::Endpoint> seeds() const;
    std::vector<int> ports() const { return ports_; }
    // The port of the master that serves `slot` now.
    int masterOf(int slot) const;
    // Kills the node on `port` at once (SIGKILL: no goodbye to the cluster).
    void kill(int port);
    // Every key and value of every master (DUMP), in key order: equal fingerprints mean the
    // store holds the same data.
    std::string fingerprint() const;
    // Runs a command on the master serving `key`'s slot; the reply's text or integer.
    std::string run(const std::vector<std::string>& argv, const std::string& key) const;

  private:
    Kind kind_;
    std::string dir_;
    std::vector<int> ports_;
};

struct ServiceOptions {
    int minReplicas = 0;
    int reportBurst = 10;
    int reportRefillMs = 2000;
    int signInsPerMinute = 1000;
    int shards = 16;
};

class Service {
  public:
    Service(const LocalRedis& redis, ServiceOptions options = {});
    ~Service();
    int port() const { return port_; }
    httplib::Client client() const;
    board::Board& board() { return *board_; }
    std::vector<std::string> logLines() const;

  private:
    std::unique_ptr<board::Board> board_;
    std::unique_ptr<board::HttpServer> http_;
    int port_ = 0;
    mutable std::mutex logLock_;
    std::vector<std::string> log_;
};

std::string testServerKey();

struct Player {
    std::string id, secret, name;
};
// Signs in through POST /v1/players; fails the test on anything but 201.
Player signIn(httplib::Client& client, const std::string& name);

struct Report {
    std::string reportId;
    long long score = 0;
    long long playedAt = 0;
};
std::string reportBody(const Report& r);
std::string newReportId();
long long now();
// Signs `body` as the game does: the path, the timestamp and the body, with the player's secret.
httplib::Headers signedHeaders(const Player& p, const std::string& path, const std::string& body,
                               long long timestamp);
httplib::Result postReport(httplib::Client& client, const Player& p, const Report& r,
                           const std::string& board = "puddle_panic_best_scores");

}  // namespace boardtest
