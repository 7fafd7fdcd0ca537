// The puddle-panic-board program itself: its command line, two processes serving one board, and
// its log, which has a line per request and never a secret.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "RedisProcesses.h"

namespace boardtest {
namespace {

using nlohmann::json;

// A missing file reads as an empty string, the same as an empty one, so it shows up in the
// caller's check on the text and not here.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so a program started next reads
// the whole text.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Starts the program with its output in files; the environment holds no key file unless given.
pid_t start(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // From here two processes run this code. The child's changes to its environment and
    // descriptors do not touch the test, and it leaves through _exit, so a failed exec gives
    // status 127 without running the test program's exit handlers.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::unsetenv("PUDDLE_PANIC_BOARD_KEY_FILE");
        // O_TRUNC matters when a name is used again, as serve() does on a retry: the file then
        // holds the output of the last start only.
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(e, 2);
        // execv wants pointers to mutable chars. They point into the strings of `args`, which stay
        // alive until the program image is replaced.
        std::vector<char*> argv{const_cast<char*>(PP_BOARD_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(PP_BOARD_BINARY, argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status, or -1 when the program is still running after `seconds` (it is killed then).
int waitExit(pid_t pid, int seconds = 20) {
    int status = 0;
    // Twenty polls a second, 50 ms apart: the default of 20 seconds makes 400 polls.
    for (int i = 0; i < seconds * 20; ++i) {
        // A match also reaps the child, so its pid must not be waited for or signalled afterwards.
        // A child ended by a signal has no exit status and gives -1 too.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Gives each test a folder of its own with a good key file in it, and ends the processes listed in
// `started` before the folder goes.
class Program : public ::testing::Test {
  protected:
    // Must stay declared before `keyFile`, whose initializer uses it.
    std::string dir = makeTempDir();
    std::string keyFile = dir + "/board.key";
    std::vector<pid_t> started;
    void SetUp() override { writeFile(keyFile, testServerKey()); }
    // A test that failed half-way leaves no service behind. Only a child still running is
    // signalled: a pid already reaped may belong to someone else by now.
    void TearDown() override {
        // With WNOHANG, waitpid returns 0 only while the child is still running. For one that has
        // just ended it returns the pid, and for one reaped earlier -1.
        for (pid_t pid : started) {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    // Runs after TearDown, when the listed children no longer write their logs into the folder.
    ~Program() override { std::filesystem::remove_all(dir); }
};

// Help is a success: exit status 0, with the text on standard output and not on the error stream.
TEST_F(Program, HelpNamesEveryOption) {
    pid_t pid = start({"--help"}, dir + "/out", dir + "/err");
    EXPECT_EQ(waitExit(pid), 0);
    std::string help = readFile(dir + "/out");
    for (const char* option :
         {"Usage: puddle-panic-board", "--listen", "--redis", "--cluster", "--shards", "--key-file",
          "PUDDLE_PANIC_BOARD_KEY_FILE", "--min-replicas", "--threads", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// One refused command line. `name` becomes part of the test's name, so it must be unique and made
// of letters and digits; `says` is a piece of the error line, not all of it.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;  // "KEY" stands for a good key file, "SHORTKEY" a short one
    const char* says;
};

// The table is built before a test has its folder, hence the placeholders for key files. Cases
// about other options still pass a good key, so that a missing key cannot be the error reported
// instead.
const BadCommandLine kBadCommandLines[] = {
    {"UnknownOption", {"--key-file", "KEY", "--fast"}, "unknown option"},
    {"MissingValue", {"--key-file", "KEY", "--listen"}, "--listen needs a value"},
    {"PortOutOfRange", {"--key-file", "KEY", "--listen", "127.0.0.1:99999"}, "bad port"},
    {"NoPort", {"--key-file", "KEY", "--redis", "localhost"}, "HOST:PORT"},
    {"NoShards", {"--key-file", "KEY", "--shards", "0"}, "--shards"},
    {"ThreadsNotANumber", {"--key-file", "KEY", "--threads", "many"}, "--threads"},
    {"RedisAndCluster", {"--key-file", "KEY", "--redis", "a:1", "--cluster", "b:2"}, "not both"},
    {"NoKey", {}, "no server key"},
    {"MissingKeyFile", {"--key-file", "/nonexistent/board.key"}, "cannot read the key file"},
    {"ShortKey", {"--key-file", "SHORTKEY"}, "32 or more random bytes"},
};

// GoogleTest finds this by argument type and shows the case's name where it would otherwise print
// the raw bytes of the struct.
void PrintTo(const BadCommandLine& b, std::ostream* os) { *os << b.name; }

// Program already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadCommandLineTest : public Program, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(BadCommandLineTest, ExitsWithOneLineSayingWhy) {
    // 16 bytes, half of the 32 the error message asks for.
    writeFile(dir + "/short.key", "only sixteen b!!");
    std::vector<std::string> args;
    for (const auto& a : GetParam().args) {
        // Only an argument that is exactly a placeholder is replaced; the others pass through as
        // written.
        args.push_back(a == "KEY" ? keyFile : a == "SHORTKEY" ? dir + "/short.key" : a);
    }
    pid_t pid = start(args, dir + "/out", dir + "/err");
    // A bad command line exits with 2, while a port that cannot be listened on exits with 1.
    EXPECT_EQ(waitExit(pid), 2);
    std::string err = readFile(dir + "/err");
    // Counts line ends, so a usage text printed after the error, or a line left unfinished, fails
    // here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
    EXPECT_EQ(readFile(dir + "/out"), "");
}

// With the empty prefix a case is called BadCommandLineTest.ExitsWithOneLineSayingWhy/NoPort, for
// example.
INSTANTIATE_TEST_SUITE_P(, BadCommandLineTest, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A service started by serve(). `log` is the path of the file taking its error stream, not the
// text in it.
struct Running {
    pid_t pid;
    int port;
    std::string log;
};

// Returns once the service answers its health check. After five failed attempts it records a
// failure and returns pid 0, so callers must check the pid before they use the rest.
Running serve(const std::string& dir, const std::string& name,
              const std::vector<std::string>& extra) {
    // The port is free when asked; should another process take it first, try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int port = freePort();
        std::vector<std::string> args{"--listen", "127.0.0.1:" + std::to_string(port)};
        args.insert(args.end(), extra.begin(), extra.end());
        Running r{start(args, dir + "/" + name + ".out", dir + "/" + name + ".log"), port,
                  dir + "/" + name + ".log"};
        httplib::Client c("127.0.0.1", port);
        // Up to 100 tries with 50 ms between them, so about five seconds for a service that
        // refuses connections at once. Each check that is answered also leaves a line in the
        // service's log.
        for (int i = 0; i < 100; ++i) {
            auto res = c.Get("/v1/health");
            if (res && res->status == 200) return r;
            int status = 0;
            if (::waitpid(r.pid, &status, WNOHANG) == r.pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(r.pid, SIGKILL);
        waitExit(r.pid);
    }
    ADD_FAILURE() << "the service did not start";
    return {0, 0, ""};
}

TEST_F(Program, TwoProcessesServeOneBoardAndLogEachRequestWithoutSecrets) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    // Both processes get the same store and the same key file, which lets one accept a player who
    // signed in on the other.
    std::vector<std::string> common{"--redis", redis.seeds().front().name(), "--key-file", keyFile};
    Running a = serve(dir, "a", common);
    Running b = serve(dir, "b", common);
    started = {a.pid, b.pid};
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);

    httplib::Client ca("127.0.0.1", a.port), cb("127.0.0.1", b.port);
    Player ann = signIn(ca, "Ann");
    Report report{newReportId(), 123, 1000};
    std::string path = "/v1/boards/puddle_panic_best_scores/scores";
    std::string body = reportBody(report);
    httplib::Headers headers = signedHeaders(ann, path, body, now());
    // Kept for the search of the logs below, since the header is overwritten before then.
    std::string signature = headers.find("X-Signature")->second;
    // Signed in on one process, reported on the other, read back from the first.
    auto res = cb.Post(path.c_str(), headers, body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    // 64 hex digits are the length of a real HMAC-SHA256, so the signature has the right form and
    // only its value is wrong.
    headers.find("X-Signature")->second = std::string(64, '0');
    EXPECT_EQ(cb.Post(path.c_str(), headers, body, "application/json")->status, 401);
    auto top = ca.Get("/v1/boards/puddle_panic_best_scores/top?n=5");
    ASSERT_TRUE(top);
    EXPECT_EQ(json::parse(top->body)["entries"][0]["playerId"], ann.id);

    for (const Running& r : {a, b}) {
        ::kill(r.pid, SIGTERM);
        // Waiting for the exit before the logs are read means that no more lines can be added to
        // them.
        EXPECT_EQ(waitExit(r.pid), 0) << "a stop signal ends the service cleanly";
    }
    std::string logA = readFile(a.log), logB = readFile(b.log);
    // Matches a line such as "POST /v1/players 201 845us player=-", where the dash stands in place
    // of a 32-digit player id.
    std::regex line(R"((GET|POST) (/\S*) (\d{3}) (\d+)us player=([0-9a-f]{32}|-))");
    auto requestLines = [&](const std::string& log) {
        std::vector<std::string> lines;
        std::stringstream in(log);
        for (std::string l; std::getline(in, l);) {
            // rfind from position 0 is a test for a prefix: the start-up line is the one kind of
            // line that need not have the request format.
            if (l.rfind("puddle-panic-board: serving", 0) == 0) continue;
            EXPECT_TRUE(std::regex_match(l, line)) << l;
            lines.push_back(l);
        }
        return lines;
    };
    auto linesA = requestLines(logA);
    auto linesB = requestLines(logB);
    // a: the health checks, the sign-in, the top; b: its health checks and two reports.
    ASSERT_GE(linesA.size(), 3u);
    // Counted from the end, because the number of health checks before the sign-in depends on how
    // long the start took.
    EXPECT_NE(linesA[linesA.size() - 2].find("POST /v1/players 201 "), std::string::npos);
    EXPECT_NE(linesA[linesA.size() - 2].find("player=" + ann.id), std::string::npos);
    EXPECT_NE(linesA.back().find("GET /v1/boards/puddle_panic_best_scores/top 200 "),
              std::string::npos)
        << "the query is left out";
    ASSERT_GE(linesB.size(), 2u);
    EXPECT_NE(linesB[linesB.size() - 2].find("POST " + path + " 200 "), std::string::npos);
    EXPECT_NE(linesB.back().find("POST " + path + " 401 "), std::string::npos);
    // The player is logged for a refused signature as well.
    EXPECT_NE(linesB.back().find("player=" + ann.id), std::string::npos);
    // Searches the raw text of both logs, including the start-up lines skipped above.
    for (const std::string& log : {logA, logB}) {
        EXPECT_EQ(log.find(ann.secret), std::string::npos) << "the secret was logged";
        EXPECT_EQ(log.find(signature), std::string::npos) << "a signature was logged";
        EXPECT_EQ(log.find(testServerKey()), std::string::npos) << "the server key was logged";
    }
}

// A port already served must be an error, not a second listener sharing the connections.
TEST_F(Program, RefusesAPortAnotherServiceHolds) {
    LocalRedis redis(LocalRedis::Kind::OneNode);
    std::vector<std::string> common{"--redis", redis.seeds().front().name(), "--key-file", keyFile};
    Running first = serve(dir, "first", common);
    ASSERT_GT(first.pid, 0);
    started.push_back(first.pid);
    std::vector<std::string> args{"--listen", "127.0.0.1:" + std::to_string(first.port)};
    args.insert(args.end(), common.begin(), common.end());
    pid_t second = start(args, dir + "/second.out", dir + "/second.log");
    started.push_back(second);
    // Were the port shared, the second service would keep running, and waitExit would kill it
    // after 5 seconds and return -1.
    EXPECT_EQ(waitExit(second, 5), 1) << "a second service listens on the same port";
    EXPECT_NE(readFile(dir + "/second.log").find("cannot listen on 127.0.0.1:"), std::string::npos);
    ::kill(first.pid, SIGTERM);
    // The first service must have survived the second one's attempt and still stop normally.
    EXPECT_EQ(waitExit(first.pid), 0);
}

}  // namespace
}  // namespace boardtest
