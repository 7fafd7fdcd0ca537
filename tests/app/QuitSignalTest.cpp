// The program ends on SIGTERM and SIGINT at a frame boundary, and at once on a second one, and
// whenever it ends the save file is one whole save: the bot plays (and saves at every game's
// end) while the test signals it at random moments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tests/support/GameProcess.h"

namespace {

// Starts the game headless with the bot in the play scene, saving into `dir`.
pid_t startGame(const std::string& dir, int seed, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--scene", "PP_Panic",
                                     "--autoplay", "--seed",  std::to_string(seed),
                                     "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    return game_process::start(args, "/dev/null");
}

// Waits until the child catches SIGTERM and SIGINT (its quit handlers are in), so that a signal
// tests the game and not how soon a process reaches main: before that, a signal ends any
// program. False if that took longer than ten seconds.
bool handlersInstalled(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const unsigned long long wanted = (1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1));
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) & wanted) == wanted)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int waitFor(pid_t pid) { return game_process::waitFor(pid, std::chrono::seconds(20)); }

// The members of a save, in order, each with its kind of value: what every Save() writes.
std::vector<std::pair<std::string, engine::Json::value_t>> shape(const engine::Json& save) {
    std::vector<std::pair<std::string, engine::Json::value_t>> out;
    for (auto it = save.begin(); it != save.end(); ++it) {
        auto kind = it.value().type();
        // A whole number of seconds is still the float member it was.
        if (kind == engine::Json::value_t::number_integer ||
            kind == engine::Json::value_t::number_unsigned)
            kind = engine::Json::value_t::number_float;
        out.emplace_back(it.key(), kind);
    }
    return out;
}

}  // namespace

TEST(QuitSignal, EndsAtAFrameBoundaryAndTheSaveIsAlwaysWhole) {
    // The shape of a complete save, as this build writes it.
    InventoryObject& inventory = data::assets().inventory();
    ASSERT_TRUE(inventory.Save());
    InventoryObject::WaitForSave();
    const auto written = engine::readFile(engine::dataDir() + "/saveFile.json");
    ASSERT_TRUE(written);
    const auto complete = shape(engine::Json::parse(*written));

    const std::string dir = engine::dataDir() + "/signalled";
    std::filesystem::create_directories(dir);
    // A first run that ends by itself leaves a save for the signalled ones to keep whole: it
    // ends after its first game, which saves (3000 frames were too few for that game to end,
    // so only a fast build saved in the first signalled round's time).
    const int first = waitFor(startGame(dir, 1, {"--games", "1"}));
    ASSERT_TRUE(WIFEXITED(first) && WEXITSTATUS(first) == 0);
    ASSERT_TRUE(engine::fileExists(dir + "/saveFile.json"));

    std::mt19937 pick(20261224);
    std::uniform_int_distribution<int> wait(20, 260);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int sig = round % 2 ? SIGINT : SIGTERM;
        const bool twice = round % 3 == 2;
        const pid_t pid = startGame(dir, round + 2);
        EXPECT_TRUE(handlersInstalled(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(pick)));
        kill(pid, sig);
        if (twice) kill(pid, sig);
        const int status = waitFor(pid);

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        // Once: a clean end through the quit. Twice: maybe at once, with the signal's code.
        if (twice) EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + sig);
        else EXPECT_EQ(WEXITSTATUS(status), 0);

        const auto text = engine::readFile(dir + "/saveFile.json");
        ASSERT_TRUE(text) << "the save file went missing";
        const engine::Json save = engine::Json::parse(*text, nullptr, false);
        ASSERT_FALSE(save.is_discarded()) << "a torn save: " << *text;
        EXPECT_EQ(shape(save), complete) << *text;
    }
}
