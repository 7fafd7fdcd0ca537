// Two copies of the game on one data folder: the first holds it for its whole run; the second
// says so in one line, plays on and never writes the save, nor clears what the first may still
// be writing. The next copy that holds the folder clears what a killed save left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tests/support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the game headless with the bot in the play scene on `dir`, its log into `logFile`.
pid_t startGame(const std::string& dir, const std::string& logFile,
                const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--scene", "PP_Panic",   "--autoplay",
                                     "--seed",     "3",       "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    return game_process::start(args, logFile);
}

int waitFor(pid_t pid) { return game_process::waitFor(pid, std::chrono::seconds(30)); }

std::vector<std::string> linesOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

int linesWith(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(SecondCopy, SaysSoOnceAndNeverWritesTheFirstCopysFolder) {
    const std::string dir = engine::dataDir() + "/shared";
    const std::string logs = engine::dataDir();
    fs::create_directories(dir);

    // The first copy plays until told to stop; once it has saved, it surely holds the folder
    // (it takes it before anything loads). Then it is frozen, so nothing else writes.
    const pid_t first = startGame(dir, logs + "/first.log");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!engine::fileExists(dir + "/saveFile.json") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(engine::fileExists(dir + "/saveFile.json")) << "the first copy never saved";
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    int stopped = 0;
    ASSERT_EQ(::waitpid(first, &stopped, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(stopped));
    // What a save under way would leave: the second copy must not take it for stale.
    std::ofstream(dir + "/.saveFile.json.tmp-Stale0") << "half a save";
    const auto saved = engine::readFile(dir + "/saveFile.json");
    auto before = namesIn(dir);
    // The scores go to their own store, locked apart; its journal comes and goes with the
    // first copy's insert, which its writer thread may have been in when it was frozen.
    before.erase("leaderboard.sqlite-journal");

    // The second plays several games (each ends in a save, for a copy that may save).
    const int second = waitFor(startGame(dir, logs + "/second.log", {"--frames", "30000"}));
    EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << "status " << second;
    const auto said = linesOf(logs + "/second.log");
    EXPECT_GE(linesWith(said, "Adding score to leaderboard"), 1) << "games ended: saves were due";
    EXPECT_EQ(linesWith(said, "another copy of"), 1);
    EXPECT_EQ(linesWith(said, "another copy of puddle-panic is using the data folder " + dir +
                                  ": this one runs without saving"),
              1);
    EXPECT_EQ(linesWith(said, "\"unlockedDuckSkins\""), 0) << "a save's document was logged";
    EXPECT_EQ(engine::readFile(dir + "/saveFile.json"), saved);
    auto after = namesIn(dir);
    after.erase("leaderboard.sqlite-journal");
    EXPECT_EQ(after, before);

    // The first copy goes on and ends as usual; what it saved is whole.
    ::kill(first, SIGCONT);
    ::kill(first, SIGTERM);
    const int ended = waitFor(first);
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << "status " << ended;
    const auto last = engine::readFile(dir + "/saveFile.json");
    ASSERT_TRUE(last);
    EXPECT_TRUE(engine::Json::parse(*last, nullptr, false).is_object()) << *last;
    EXPECT_EQ(linesWith(linesOf(logs + "/first.log"), "another copy of"), 0);

    // With the folder free again, the next copy holds it and clears the stale temporary.
    const int third = waitFor(startGame(dir, logs + "/third.log", {"--frames", "10"}));
    EXPECT_TRUE(WIFEXITED(third) && WEXITSTATUS(third) == 0);
    EXPECT_FALSE(fs::exists(dir + "/.saveFile.json.tmp-Stale0"));
    EXPECT_EQ(linesWith(linesOf(logs + "/third.log"), "another copy of"), 0);
}
