// The save file as a killed or doubled game leaves it. A child process, started as the game
// starts (it takes the data folder's lock), saves through the game's own Save() in a loop with
// changing contents, in bursts that the writer thread catches up with now and then, and tells
// the test each save it queued and each one it waited to see on disk; the test SIGKILLs it at
// random moments and then reads the file: always one whole document the child queued, never
// older than the last one it saw on disk and never newer than the one it was queueing. And two
// copies saving at once on one folder: every read in between is a whole save, and all of it is
// the copy that holds the lock.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/AssetRegistry.h"
#include "data/InventoryObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Save number `n`'s record: numbers and a string whose length changes a lot from one save to
// the next, so a torn or mixed file cannot pass for a whole one.
void fill(InventoryObject& inv, long n, char mark) {
    inv.highScore = static_cast<int32_t>(n);
    inv.deathCount = static_cast<int32_t>(n % 97);
    inv.language =
        std::string(1, mark) + std::string(static_cast<size_t>(n % 37) * 900, 'a' + n % 26);
}

// The child: takes the folder as the game does, then saves for ever, writing to `out` each
// queued save's number, and after every few saves waits for the writer and writes the last
// number negated: that save is on disk. It dies with the test, whatever happens to the test.
[[noreturn]] void saveForever(int go, int out, long first, char mark) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::setLogSink([](std::string_view) {});
    char ready;
    if (go >= 0 && ::read(go, &ready, 1) < 0) _exit(6);
    const bool held = engine::lockDataDir();
    InventoryObject& inv = data::assets().inventory();
    bool saved = false;
    for (long n = first;; ++n) {
        fill(inv, n, mark);
        if (inv.Save()) {
            saved = true;
            if (::write(out, &n, sizeof n) != sizeof n) _exit(7);
            if (n % 5 == 4) {  // bursts of five: the writer takes only the newest of a burst
                if (!InventoryObject::WaitForSave()) _exit(4);
                const long onDisk = -n;
                if (::write(out, &onDisk, sizeof onDisk) != sizeof onDisk) _exit(7);
            }
        } else if (held) {
            _exit(4);  // the holder's saves never fail here
        }
        if (!held && n - first > 2000) _exit(saved ? 5 : 1);  // the other copy: never wrote
    }
}

// What the child reported, read once the child is gone: how many saves it queued, the last
// one queued and the last one it saw on disk (-1 for none).
struct Reports {
    long queued = 0;
    long last = -1;
    long onDisk = -1;
};
Reports reported(int in) {
    Reports out;
    long n;
    while (::read(in, &n, sizeof n) == sizeof n) {
        if (n < 0) {
            out.onDisk = -n;
        } else {
            ++out.queued;
            out.last = n;
        }
    }
    return out;
}

// What Save() writes for save number `n`, written by the real Save() into a folder aside.
std::string documentFor(long n, char mark, const std::string& aside) {
    InventoryObject& inv = data::assets().inventory();
    fill(inv, n, mark);
    const std::string dir = engine::dataDir();
    engine::setDataDirOverride(aside);
    EXPECT_TRUE(inv.Save());
    EXPECT_TRUE(InventoryObject::WaitForSave());
    engine::setDataDirOverride(dir);
    return engine::readFile(aside + "/saveFile.json").value_or("");
}

std::set<std::string> temporariesIn(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".saveFile.json.tmp-", 0) == 0)
            out.insert(e.path().filename().string());
    return out;
}

uint32_t testSeed() {
    if (const char* s = std::getenv("PP_KILL_SEED")) return static_cast<uint32_t>(std::stoul(s));
    return std::random_device{}();
}

class SaveKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});  // Save() logs every document it writes
        data::assets();
        dir = engine::dataDir();
        aside = dir + "/aside";
        fs::create_directory(aside);
    }
    std::string savePath() const { return dir + "/saveFile.json"; }

    std::string dir, aside;
};

}  // namespace

TEST_F(SaveKillTest, AKilledSaveLeavesTheLastWholeDocumentOrTheNextOne) {
    const uint32_t seed = testSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (PP_KILL_SEED=" + std::to_string(seed) +
                 " runs it again)");
    std::mt19937 pick(seed);
    std::uniform_int_distribution<int> delayUs(0, 12000);

    std::string previous = documentFor(0, 'k', aside);
    ASSERT_TRUE(engine::writeFileAtomic(savePath(), previous));
    int caughtWriting = 0;
    constexpr int kTrials = 120;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const long first = (trial + 1) * 1000000L;
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(progress[0]);
            saveForever(-1, progress[1], first, 'k');
        }
        ::close(progress[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(pick)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const Reports done = reported(progress[0]);
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with " << WEXITSTATUS(status)
            << " (3: the killed run's lock was still held; 4: a save failed)";

        const auto text = engine::readFile(savePath());
        ASSERT_TRUE(text) << "the save file went missing";
        ASSERT_FALSE(engine::Json::parse(*text, nullptr, false).is_discarded())
            << "a torn save: " << *text;
        // Until the child saw a save on disk, the file from before it may still be there.
        if (done.onDisk < 0 && *text == previous) continue;
        // Else one whole save of the child's, from the last it saw on disk to the one it was
        // queueing: older would be a write lost or overtaken, anything else a mixed file.
        const long n = engine::Json::parse(*text).value("highScore", -1L);
        const long oldest = done.onDisk < 0 ? first : done.onDisk;
        const long newest = (done.last < 0 ? first - 1 : done.last) + 1;
        ASSERT_TRUE(n >= oldest && n <= newest) << "save " << n << ", expected " << oldest << " to "
                                                << newest << " after " << done.queued << " queued";
        ASSERT_EQ(*text, documentFor(n, 'k', aside));
        if (n > oldest) ++caughtWriting;
        previous = *text;
    }
    std::printf("%d kills: %d left a save newer than the last seen on disk, %zu temporaries left\n",
                kTrials, caughtWriting, temporariesIn(dir).size());

    // The next start clears what the killed saves left.
    ASSERT_TRUE(engine::lockDataDir());
    EXPECT_EQ(temporariesIn(dir), std::set<std::string>{});
    EXPECT_EQ(engine::readFile(savePath()), previous);
}

TEST_F(SaveKillTest, TwoCopiesSavingAtOnceNeverShowAHalfSave) {
    const std::string initial = documentFor(0, 'i', aside);
    ASSERT_TRUE(engine::writeFileAtomic(savePath(), initial));

    int go[2], progress[2][2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t copies[2];
    const char marks[2] = {'A', 'B'};
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(::pipe(progress[c]), 0);
        copies[c] = ::fork();
        ASSERT_GE(copies[c], 0);
        if (copies[c] == 0) {
            ::close(go[1]);
            ::close(progress[c][0]);
            saveForever(go[0], progress[c][1], 1, marks[c]);
        }
        ::close(progress[c][1]);
    }
    ::close(go[0]);
    ::close(go[1]);  // both start now

    // Read the file as the other copy's start would, all the while the two run.
    int reads = 0, torn = 0;
    std::set<char> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        const auto text = engine::readFile(savePath());
        ++reads;
        const engine::Json doc =
            text ? engine::Json::parse(*text, nullptr, false) : engine::Json(nullptr);
        if (!doc.is_object()) {
            ++torn;
            continue;
        }
        seen.insert(doc.value("language", std::string("?"))[0]);
    }

    // The holder saves until stopped; the other copy ends by itself once it has tried enough.
    int status[2];
    for (int c = 0; c < 2; ++c) {
        if (::waitpid(copies[c], &status[c], WNOHANG) == 0) {
            ::kill(copies[c], SIGKILL);
            ::waitpid(copies[c], &status[c], 0);
        }
    }
    const Reports done[2] = {reported(progress[0][0]), reported(progress[1][0])};
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // One copy held the folder and saved; the other said so and never wrote.
    const int holder = done[0].queued == 0 ? 1 : 0;
    const int other = 1 - holder;
    EXPECT_GT(done[holder].queued, 0);
    EXPECT_EQ(done[other].queued, 0) << "both copies saved";
    EXPECT_TRUE(WIFEXITED(status[other]) && WEXITSTATUS(status[other]) == 1)
        << "the copy without the lock ended with " << status[other];
    EXPECT_TRUE(WIFSIGNALED(status[holder])) << "the holder stopped saving";
    seen.erase('i');
    EXPECT_EQ(seen, std::set<char>{marks[holder]});
    // Killed after its last report: a whole save of its, from the last it saw on disk on.
    const auto last = engine::readFile(savePath());
    ASSERT_TRUE(last && done[holder].queued > 0);
    const long n = engine::Json::parse(*last).value("highScore", -1L);
    EXPECT_GE(n, done[holder].onDisk);
    EXPECT_LE(n, done[holder].last + 1);
    EXPECT_EQ(*last, documentFor(n, marks[holder], aside));
}
