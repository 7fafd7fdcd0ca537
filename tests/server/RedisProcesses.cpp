/*
 * Gives the tests a real Redis and a board service running inside the test process. LocalRedis has
 * a script start one node or a cluster of six in a temporary folder, and later stops or kills
 * nodes by what that folder holds. Service is built from a LocalRedis that is already up: it
 * points a board at those ports, serves it over HTTP on a port the system picks and keeps the log
 * lines in memory. The functions at the end play the game's part, signing in and then posting
 * reports signed with the secret they were given.
 */
#include "RedisProcesses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/Keys.h"
#include "tests/support/FreePort.h"

namespace boardtest {

namespace fs = std::filesystem;
using board::Endpoint;

// mkdtemp creates the folder and writes its final name over the X's in place, so it needs a
// mutable string. Removing the folder is left to the caller.
std::string makeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "pp-board-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    return tmpl;
}

namespace {

// Tries to bind the port on loopback and lets it go at once. The answer holds for that moment only
// and reserves nothing. If no socket can be made, the bind fails and the port counts as taken.
bool portFree(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A run of `count` free ports whose cluster-bus partners (+10000) are free too.
int freeBase(int count) {
    static std::mt19937 rng(std::random_device{}());
    for (int attempt = 0; attempt < 200; ++attempt) {
        // With six ports the highest base gives 29000 to 29005 and bus ports 39000 to 39005. The
        // two ranges cannot overlap, and both stay below 65536.
        int base = std::uniform_int_distribution<int>(20000, 29000)(rng);
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) ok = portFree(base + i) && portFree(base + i + 10000);
        if (ok) return base;
    }
    throw std::runtime_error("no free ports");
}

// Sends one command over a connection of its own. Returns null when the node cannot be reached, as
// after kill(); otherwise the caller frees the reply. `text` is a hiredis format string, so a
// percent sign in it would be read as a placeholder.
redisReply* command(int port, const char* text) {
    redisContext* c = redisConnect("127.0.0.1", port);
    if (!c || c->err) {
        if (c) redisFree(c);
        return nullptr;
    }
    auto* r = static_cast<redisReply*>(redisCommand(c, text));
    // The reply does not belong to the connection and stays valid after this.
    redisFree(c);
    return r;
}

}  // namespace

int freePort() { return testsupport::freeLoopbackPort(); }

LocalRedis::LocalRedis(Kind kind) : kind_(kind), dir_(makeTempDir()) {
    int count = kind == Kind::Cluster ? 6 : 1;
    // Another process may take the ports between the check and the start: try a few runs.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int base = freeBase(count);
        std::string cmd = std::string("CLUSTER_NODE_TIMEOUT=1500 ") + PP_CLUSTER_SCRIPT + " " +
                          (kind == Kind::Cluster ? "start " : "single ") + dir_ + " " +
                          std::to_string(base) + " >" + dir_ + "/start.log 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            // Ports are stored only after a successful start, so a failed attempt leaves none
            // behind.
            for (int i = 0; i < count; ++i) ports_.push_back(base + i);
            return;
        }
        // Stops whatever the failed attempt did start, before the same folder is used again.
        std::system((std::string(PP_CLUSTER_SCRIPT) + " stop " + dir_).c_str());
    }
    // The destructor does not run when a constructor throws, so the folder stays and the log named
    // here can be read.
    throw std::runtime_error("could not start Redis; see " + dir_ + "/start.log");
}

LocalRedis::~LocalRedis() {
    // The script finds its nodes through the folder, so it has to run before the folder is
    // removed.
    std::system((std::string(PP_CLUSTER_SCRIPT) + " stop " + dir_).c_str());
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    fs::remove_all(dir_, ignored);
}

std::vector<Endpoint> LocalRedis::seeds() const {
    std::vector<Endpoint> out;
    for (int p : ports_) out.push_back({"127.0.0.1", p});
    return out;
}

// Asks the nodes in turn and takes the first answer that covers the slot, passing over those that
// are down. The result can change after a failover, so a test that needs the old master must ask
// before the kill.
int LocalRedis::masterOf(int slot) const {
    if (kind_ == Kind::OneNode) return ports_.front();
    for (int p : ports_) {
        redisReply* r = command(p, "CLUSTER SLOTS");
        if (!r) continue;
        int found = -1;
        for (size_t i = 0; i < r->elements && r->type == REDIS_REPLY_ARRAY; ++i) {
            redisReply* range = r->element[i];
            // Each entry holds the first slot, the last slot, the master and then its replicas,
            // and both ends are inclusive: an entry from 0 to 5460 covers slot 5460. Element 2 is
            // the master, and its element 1 the port.
            if (slot >= range->element[0]->integer && slot <= range->element[1]->integer) {
                found = static_cast<int>(range->element[2]->element[1]->integer);
            }
        }
        freeReplyObject(r);
        if (found > 0) return found;
    }
    throw std::runtime_error("no node serves the slot");
}

// Ends the node with SIGKILL, so it cannot save or hand over anything first. Its pid file goes
// too, so a second kill of the same port fails the assertion and does not signal an old pid.
void LocalRedis::kill(int port) {
    std::ifstream in(dir_ + "/" + std::to_string(port) + ".pid");
    pid_t pid = 0;
    in >> pid;
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    fs::remove(dir_ + "/" + std::to_string(port) + ".pid");
}

// Lists the keys and values of all reachable masters as text, so two equal results mean the same
// data. DUMP leaves out the time to live, so a change of expiry alone does not show.
std::string LocalRedis::fingerprint() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int p : ports_) {
        redisReply* role = command(p, "ROLE");
        if (!role) continue;
        bool master =
            role->type == REDIS_REPLY_ARRAY && std::string(role->element[0]->str) == "master";
        freeReplyObject(role);
        // Replicas hold copies of their master's keys and would list them twice.
        if (!master) continue;
        redisContext* c = redisConnect("127.0.0.1", p);
        auto* keys = static_cast<redisReply*>(redisCommand(c, "KEYS *"));
        for (size_t i = 0; keys && i < keys->elements; ++i) {
            std::string key(keys->element[i]->str, keys->element[i]->len);
            auto* dump =
                static_cast<redisReply*>(redisCommand(c, "DUMP %b", key.data(), key.size()));
            // A key that expires between KEYS and DUMP gives a nil reply and is listed with an
            // empty value.
            entries.emplace_back(key, dump && dump->str ? std::string(dump->str, dump->len) : "");
            if (dump) freeReplyObject(dump);
        }
        if (keys) freeReplyObject(keys);
        redisFree(c);
    }
    // KEYS promises no order, so without sorting the same data could give different text.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const auto& [k, v] : entries) out += k + "=" + board::hex(v) + "\n";
    return out;
}

// `key` only chooses the node and is not added to the command. Integers come back as decimal text,
// and strings, status lines and errors as their own text; a nil or an array gives an empty string.
std::string LocalRedis::run(const std::vector<std::string>& argv, const std::string& key) const {
    redisContext* c = redisConnect("127.0.0.1", masterOf(board::keySlot(key)));
    std::vector<const char*> ptrs;
    std::vector<size_t> lens;
    for (const auto& a : argv) {
        ptrs.push_back(a.data());
        // Lengths are passed along so that an argument may contain a zero byte, as one key in the
        // KeySlot test does.
        lens.push_back(a.size());
    }
    auto* r = static_cast<redisReply*>(
        redisCommandArgv(c, static_cast<int>(argv.size()), ptrs.data(), lens.data()));
    std::string out;
    if (r && r->type == REDIS_REPLY_INTEGER) out = std::to_string(r->integer);
    if (r && r->str) out.assign(r->str, r->len);
    if (r) freeReplyObject(r);
    redisFree(c);
    return out;
}

// Longer than the 32 bytes the program asks for. ProgramTest writes it to the key file and
// searches the logs for it.
std::string testServerKey() { return "a test key of forty bytes, not random!!"; }

Service::Service(const LocalRedis& redis, ServiceOptions options) {
    board::BoardConfig c;
    c.redis = redis.seeds();
    c.cluster = redis.kind() == LocalRedis::Kind::Cluster;
    c.serverKey = testServerKey();
    c.minReplicas = options.minReplicas;
    c.reportBurst = options.reportBurst;
    c.reportRefillMs = options.reportRefillMs;
    c.signInsPerMinute = options.signInsPerMinute;
    c.shards = options.shards;
    // The HTTP server is handed a reference to the board, so the board has to exist first.
    board_ = std::make_unique<board::Board>(c);
    http_ = std::make_unique<board::HttpServer>(*board_, 16, [this](const std::string& line) {
        // Requests are served in the background while a test may call logLines(), so both take
        // this lock.
        std::lock_guard<std::mutex> hold(logLock_);
        log_.push_back(line);
    });
    // Port 0 lets the system choose a free port; bind returns the one it got.
    port_ = http_->bind("127.0.0.1", 0);
    if (port_ <= 0) throw std::runtime_error("cannot bind the service");
    http_->listenInBackground();
}

// Stops the server first, because its log callback writes to members of this object.
Service::~Service() { http_->stop(); }

// A new client on every call, so that each thread of a test can have its own.
httplib::Client Service::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(10, 0);
    return c;
}

std::vector<std::string> Service::logLines() const {
    std::lock_guard<std::mutex> hold(logLock_);
    return log_;
}

// A failed sign-in is recorded but does not throw, and the player comes back without the id and
// secret from the service.
Player signIn(httplib::Client& client, const std::string& name) {
    auto res =
        client.Post("/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
    Player p;
    if (!res) {
        ADD_FAILURE() << "sign-in got no answer";
        return p;
    }
    EXPECT_EQ(res->status, 201) << res->body;
    // With exceptions turned off, a body that is not JSON gives a discarded value, and the status
    // check above reports the problem.
    auto j = nlohmann::json::parse(res->body, nullptr, false);
    if (res->status == 201) {
        p.id = j["playerId"];
        p.secret = j["secret"];
    }
    p.name = name;
    return p;
}

std::string reportBody(const Report& r) {
    return nlohmann::json{{"reportId", r.reportId}, {"score", r.score}, {"playedAt", r.playedAt}}
        .dump();
}

std::string newReportId() { return board::randomHex(16); }

long long now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Signs the method, path, timestamp and body joined by line feeds, with the player's secret as the
// key. Path and body must be exactly the ones sent, and the method is fixed, so this serves POST
// requests only.
httplib::Headers signedHeaders(const Player& p, const std::string& path, const std::string& body,
                               long long timestamp) {
    std::string ts = std::to_string(timestamp);
    return {
        {"X-Player", p.id},
        {"X-Timestamp", ts},
        {"X-Signature", board::hmacSha256Hex(p.secret, "POST\n" + path + "\n" + ts + "\n" + body)}};
}

httplib::Result postReport(httplib::Client& client, const Player& p, const Report& r,
                           const std::string& board) {
    std::string path = "/v1/boards/" + board + "/scores";
    std::string body = reportBody(r);
    // Signed anew on every call: a report sent again keeps its id but carries a current timestamp.
    return client.Post(path.c_str(), signedHeaders(p, path, body, now()), body, "application/json");
}

}  // namespace boardtest
