// Two players on two data folders share the real board: puddle-panic-board on loopback over one
// Redis node, and over a 3-master Redis Cluster with a replica each, and the built game playing
// autoplay games and opening the leaderboard screen as processes of their own. Each sees the
// other's score. Each test is skipped with one line when what it needs is not built.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Json.h"
#include "tests/support/FreePort.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int freePort() { return testsupport::freeLoopbackPort(); }

// Until something takes connections on `port`, for up to 20 s.
bool listening(int port) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (up) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The board's program: PP_BOARD_BINARY, else where the build puts it beside the game.
std::string boardBinary() {
    if (const char* env = std::getenv("PP_BOARD_BINARY"); env && *env) return env;
    return (fs::path(PP_BINARY).parent_path() / "server" / "puddle-panic-board").string();
}

// A helper program run for the test, ended with it.
struct Helper {
    pid_t pid = -1;
    Helper(std::vector<std::string> args, const std::string& errFile) {
        pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!freopen(errFile.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Helper() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
};

// The dump's rows of the leaderboard screen as "name score", its board line and own place.
struct Screen {
    std::set<std::string> rows;
    std::string line, own;
};

Screen screenIn(const std::string& dumpPath) {
    Screen s;
    const std::optional<std::string> text = engine::readFile(dumpPath);
    if (!text) return s;
    const engine::Json doc = engine::Json::parse(*text);
    std::map<std::string, std::string> names, scores;
    for (const engine::Json& o : doc["objects"]) {
        const std::string path = o["path"];
        if (!o.contains("text")) continue;
        const std::string t = o["text"];
        const std::string rows = "Leaderboard Panel/Rows/";
        if (path == "Leaderboard Panel/Board Line") s.line = t;
        if (path == "Leaderboard Panel/Own Place") s.own = t;
        if (path.rfind(rows, 0) != 0) continue;
        const std::string rest = path.substr(rows.size());
        const std::string row = rest.substr(0, rest.find('/'));
        if (rest.size() > 5 && rest.substr(rest.size() - 5) == "/Name") names[row] = t;
        if (rest.size() > 6 && rest.substr(rest.size() - 6) == "/Score") scores[row] = t;
    }
    for (const auto& [row, name] : names) s.rows.insert(name + " " + scores[row]);
    return s;
}

// The cluster script of the board's tools: PP_CLUSTER_SCRIPT, else the source tree's.
std::string clusterScript() {
    if (const char* env = std::getenv("PP_CLUSTER_SCRIPT"); env && *env) return env;
    return std::string(PP_SOURCE_DIR) + "/tools/redis/cluster.sh";
}

bool portFree(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

// Six ports in a row, and the cluster bus's six 10000 above them, all free.
int freeClusterBase() {
    for (int tries = 0; tries < 200; ++tries) {
        const int base = 20000 + static_cast<int>(engine::randomBelow(3000)) * 10;
        bool all = true;
        for (int i = 0; i < 6 && all; ++i) all = portFree(base + i) && portFree(base + 10000 + i);
        if (all) return base;
    }
    return 0;
}

class OnlineBoardEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        board = boardBinary();
        if (::access(board.c_str(), X_OK) != 0)
            GTEST_SKIP() << "puddle-panic-board is not built at " << board
                         << " (set PP_BOARD_BINARY to its path to run this test)";
        if (::access("/usr/bin/redis-server", X_OK) != 0)
            GTEST_SKIP() << "redis-server is not installed";
        root = engine::dataDir();
        ASSERT_TRUE(engine::writeFileAtomic(root + "/board.key", engine::randomHex(32)));
        ::chmod((root + "/board.key").c_str(), 0600);
    }

    // Starts the board over Redis with `storeArgs`; its address.
    std::string startBoard(std::vector<std::string> storeArgs) {
        int port = freePort();
        std::vector<std::string> args = {board, "--listen", "127.0.0.1:" + std::to_string(port),
                                         "--key-file", root + "/board.key"};
        args.insert(args.end(), storeArgs.begin(), storeArgs.end());
        service = std::make_unique<Helper>(args, root + "/board.log");
        const std::string url = "http://127.0.0.1:" + std::to_string(port);
        std::string error;
        engine::HttpClient health(*engine::parseHttpUrl(url, error));
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (health.get("/v1/health").status != 200 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(health.get("/v1/health").status, 200) << "the board did not come up";
        return url;
    }

    void twoPlayersSeeEachOther(const std::string& url);

    std::string board, root;
    std::unique_ptr<Helper> service;
};

TEST_F(OnlineBoardEndToEnd, OnOneRedisNode) {
    const int redisPort = freePort();
    fs::create_directories(root + "/redis");
    Helper redis({"/usr/bin/redis-server", "--port", std::to_string(redisPort), "--bind",
                  "127.0.0.1", "--save", "", "--appendonly", "no", "--dir", root + "/redis"},
                 root + "/redis.log");
    ASSERT_TRUE(listening(redisPort)) << "redis-server did not come up";
    const std::string url = startBoard({"--redis", "127.0.0.1:" + std::to_string(redisPort)});
    twoPlayersSeeEachOther(url);
    service.reset();
}

TEST_F(OnlineBoardEndToEnd, OnAThreeMasterClusterWithAReplicaEach) {
    const std::string script = clusterScript();
    if (::access(script.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no Redis cluster script at " << script
                     << " (set PP_CLUSTER_SCRIPT to its path to run this test)";
    const int base = freeClusterBase();
    ASSERT_NE(base, 0) << "no free ports for a cluster";
    const std::string dir = root + "/cluster";
    const std::string start =
        "bash '" + script + "' start '" + dir + "' " + std::to_string(base) + " >/dev/null 2>&1";
    struct Stop {
        std::string command;
        ~Stop() { [[maybe_unused]] const int rc = std::system(command.c_str()); }
    } stop{"bash '" + script + "' stop '" + dir + "' >/dev/null 2>&1"};
    ASSERT_EQ(std::system(start.c_str()), 0) << "the cluster did not come up";
    // A score is confirmed once a replica holds it.
    const std::string url =
        startBoard({"--cluster", "127.0.0.1:" + std::to_string(base), "--min-replicas", "1"});
    twoPlayersSeeEachOther(url);
    service.reset();
}

void OnlineBoardEndToEnd::twoPlayersSeeEachOther(const std::string& url) {
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomic(root + "/tap.txt", "300 tap-object Leaderboard Button\n"));
    const auto run = [&](const std::string& folder, std::vector<std::string> args) {
        fs::create_directories(root + "/" + folder);
        args.insert(args.end(),
                    {"--headless", "--data-dir", root + "/" + folder, "--leaderboard-url", url});
        const int status =
            game_process::waitFor(game_process::start(args, root + "/" + folder + ".log"), 120s);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder;
    };
    // Headless frames take microseconds: the screen gets many, so the board's answer (a few
    // milliseconds away) is in before the last one.
    const auto look = [&](const std::string& folder, const std::string& dump) {
        run(folder, {"--scene", "PP_MainMenu", "--frames", "150001", "--input", root + "/tap.txt",
                     "--dump", "150000:" + root + "/" + dump});
        return screenIn(root + "/" + dump);
    };

    // A machine busy with other work can run the screen's frames before the board's answer
    // comes: then the screen still says it is loading, and the player looks again (each look
    // also sends what its player's runs left pending).
    const auto lookUntil = [&](const std::string& folder, const std::string& dump, size_t rows) {
        Screen s;
        for (int attempt = 0; attempt < 5; ++attempt) {
            s = look(folder, dump);
            if (s.line == "Online board" && s.rows.size() >= rows) break;
        }
        return s;
    };

    run("duck-a", {"--autoplay", "--games", "1", "--seed", "11"});
    run("duck-b", {"--autoplay", "--games", "1", "--seed", "12"});
    // Each look first sends what its player's last run left pending.
    lookUntil("duck-a", "a1.json", 1);
    const Screen b = lookUntil("duck-b", "b.json", 2);
    const Screen a = lookUntil("duck-a", "a2.json", 2);

    engine::HttpClient query(*engine::parseHttpUrl(url, error));
    const engine::Json top =
        engine::Json::parse(query.get("/v1/boards/puddle_panic_best_scores/top?n=20").body);
    std::set<std::string> shared;
    for (const engine::Json& e : top["entries"])
        shared.insert(e["name"].get<std::string>() + " " + std::to_string(e["score"].get<int>()));
    ASSERT_EQ(shared.size(), 2u) << top.dump();
    for (const Screen* s : {&a, &b}) {
        EXPECT_EQ(s->line, "Online board");
        EXPECT_EQ(s->rows, shared);  // both players, each with their best
        EXPECT_EQ(s->own.rfind("You: #", 0), 0u) << s->own;
    }
}

}  // namespace
