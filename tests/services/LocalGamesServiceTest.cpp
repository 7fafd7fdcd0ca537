/*
 * Exercises the SQLite leaderboard service on a real file in the test's data folder: ranking,
 * locks, damage, and the screen built from the results. Reports go through a helper that waits for
 * the outcome, so each step starts with the one before it finished. A score that cannot be stored
 * waits in the service object and goes in with a later call that finds the store usable. Outages
 * are caused from outside, by another connection, a child process or changes to the file. Store
 * messages share the prefix "Leaderboard store", so counting it limits how much an outage may log.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "services/LeaderboardPanel.h"
#include "services/LocalGamesService.h"
#include "tests/support/ObjectPath.h"

namespace {

namespace fs = std::filesystem;

// The test's own data folder, and the player's name under the test's control.
class LocalGamesServiceTest : public ::testing::Test {
  protected:
    // The player's name is read from USER, so the real value is put by for TearDown; otherwise
    // later tests in this process would run under the test's name. The optional stays empty when
    // USER was not set at all, which is restored by unsetting it.
    void SetUp() override {
        dir = engine::dataDir();
        if (const char* u = getenv("USER")) savedUser = u;
        setenv("USER", "duckfan", 1);
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        if (savedUser) setenv("USER", savedUser->c_str(), 1);
        else unsetenv("USER");
    }
    std::string dbPath() const { return dir + "/" + LocalGamesService::kFileName; }
    static std::vector<int64_t> scoresOf(const std::vector<LeaderboardEntry>& entries) {
        std::vector<int64_t> out;
        for (const auto& e : entries) out.push_back(e.score);
        return out;
    }
    // Turns a report into a plain call. The callback writes to a local by reference, so wait() has
    // to come before the return: without it the value read could still be the initial false, and
    // the callback could write to a variable that is gone. False means the score is not in the
    // store yet; it may well be waiting.
    static bool report(LocalGamesService& s, const std::string& board, int64_t score) {
        bool result = false;
        s.reportScore(board, score, [&](bool ok) { result = ok; });
        s.wait();
        return result;
    }
    int linesStartingWith(const std::string& prefix) const {
        int n = 0;
        // With position 0, rfind can match only at the start of the line, so this is a prefix
        // test; its result adds 1 or 0.
        for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::string dir;
    std::optional<std::string> savedUser;
    std::vector<std::string> log;
};

TEST_F(LocalGamesServiceTest, SignsInTheLocalPlayerByTheirLoginName) {
    LocalGamesService service;
    bool signedIn = false;
    // There is no wait() after this, so the callback must have run by the time signIn returns.
    service.signIn([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(service.signedIn());
    EXPECT_EQ(service.playerName(), "duckfan");

    // Unset and empty are separate cases, as getenv gives null for one and "" for the other; both
    // fall back to the same name.
    unsetenv("USER");
    EXPECT_EQ(LocalGamesService().playerName(), "Player");
    setenv("USER", "", 1);
    EXPECT_EQ(LocalGamesService().playerName(), "Player");
}

TEST_F(LocalGamesServiceTest, ScoresLastAcrossOpensAndComeBackBestFirst) {
    {
        // The block ends the first service before the second one opens, so the older scores listed
        // later can only have come from the file.
        LocalGamesService first;
        first.initialise({});
        for (int64_t s : {5, 42, 0, 17}) EXPECT_TRUE(report(first, "board", s));
    }
    EXPECT_TRUE(fs::exists(dbPath()));
    LocalGamesService second;
    second.initialise({});
    EXPECT_TRUE(report(second, "board", 23));
    const auto top = second.topScores("board");
    EXPECT_EQ(scoresOf(top), (std::vector<int64_t>{42, 23, 17, 5, 0}));
    for (size_t i = 0; i < top.size(); ++i) {
        // Ranks count from 1: the 42 at index 0 has rank 1 and the 0 at index 4 has rank 5.
        EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(top[i].playerName, "duckfan");
        // The exact time cannot be known here; a lower bound is enough to show that a clock value
        // was stored and not zero.
        EXPECT_GT(top[i].reportedAt, 1600000000);
    }
}

TEST_F(LocalGamesServiceTest, ListsTheTopTenOfOneBoardOnly) {
    LocalGamesService service;
    // Fourteen scores from 10 to 140 are four more than the default list holds, so 10 to 40 must
    // fall off. The 9999 on the other board would lead the list if boards were mixed.
    for (int64_t s = 1; s <= 14; ++s) report(service, "board", s * 10);
    report(service, "other", 9999);
    const auto top = service.topScores("board");
    EXPECT_EQ(scoresOf(top), (std::vector<int64_t>{140, 130, 120, 110, 100, 90, 80, 70, 60, 50}));
    EXPECT_EQ(scoresOf(service.topScores("other")), std::vector<int64_t>{9999});
    EXPECT_EQ(scoresOf(service.topScores("board", 3)), (std::vector<int64_t>{140, 130, 120}));
}

// Among equal scores the newest comes first: by the day it was reported, then by the order
// of reports within one second.
TEST_F(LocalGamesServiceTest, EqualScoresListTheNewestFirst) {
    const char* players[] = {"ann", "bob", "cat"};
    // These reports will often fall within one second, where the time cannot order them. The list
    // must then run against the order of reports: index 0 gives players[2], "cat", and index 2
    // gives "ann".
    for (const char* p : players) {
        setenv("USER", p, 1);
        LocalGamesService service;
        report(service, "board", 50);
    }
    LocalGamesService service;
    auto top = service.topScores("board");
    ASSERT_EQ(top.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(top[i].playerName, players[2 - i]);

    // Rows written with their own dates, an older one after a newer one.
    service.topScores("board");  // the store is open and made
    // A connection of the test's own writes the rows, since reportScore takes no date.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    // The three rows with score 50 go in as 1000, 3000, 2000, so neither the order of insertion
    // nor its reverse gives the expected list; only reported_at can.
    ASSERT_EQ(sqlite3_exec(db,
                           "DELETE FROM scores;"
                           "INSERT INTO scores (leaderboard, player, score, reported_at) VALUES"
                           " ('board', 'old', 50, 1000), ('board', 'new', 50, 3000),"
                           " ('board', 'mid', 50, 2000), ('board', 'top', 60, 10),"
                           " ('board', 'low', 40, 5000);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    top = service.topScores("board");
    std::vector<std::string> names;
    for (const auto& e : top) names.push_back(e.playerName);
    // Score counts first: "top" leads with the oldest date, 10, and "low" is last with the newest,
    // 5000. The date only settles the tie at 50.
    EXPECT_EQ(names, (std::vector<std::string>{"top", "new", "mid", "old", "low"}));
}

TEST_F(LocalGamesServiceTest, HostileTextIsStoredAsPlainData) {
    // Pasted into an SQL string, this text would close the literal and begin a second statement.
    const std::string hostile = "x'); DROP TABLE scores;--";
    setenv("USER", hostile.c_str(), 1);
    LocalGamesService service;
    service.initialise({});
    EXPECT_TRUE(report(service, "board", 7));
    EXPECT_TRUE(report(service, "board'; DELETE FROM scores;--", 3));
    // A report after both odd ones shows that the table is still there and takes rows.
    EXPECT_TRUE(report(service, "board", 9));

    const auto top = service.topScores("board");
    ASSERT_EQ(scoresOf(top), (std::vector<int64_t>{9, 7}));
    EXPECT_EQ(top[0].playerName, hostile);
    EXPECT_EQ(scoresOf(service.topScores("board'; DELETE FROM scores;--")),
              std::vector<int64_t>{3});
    // Nothing is listed because the text is compared as a board name. Read as SQL, its condition
    // would hold for every row.
    EXPECT_TRUE(service.topScores("' OR '1'='1").empty());
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 0);
}

TEST_F(LocalGamesServiceTest, ExtremeScoresSurviveTheRoundTrip) {
    LocalGamesService service;
    // These are the ends of the 64-bit range. A detour through double would round INT64_MAX, and
    // sorting by the negated score would overflow at INT64_MIN.
    for (int64_t s : {INT64_MIN, int64_t{0}, INT64_MAX}) report(service, "board", s);
    EXPECT_EQ(scoresOf(service.topScores("board")),
              (std::vector<int64_t>{INT64_MAX, 0, INT64_MIN}));
}

// Another copy of the game holding the store's exclusive lock: a second connection in this
// process, or a second process. Returns what lets go of it.
using LockHolder = std::function<std::function<void()>(const std::string& path)>;

// BEGIN EXCLUSIVE takes the lock at once and not at the first write, so the store is locked when
// this returns. The connection then belongs to the returned function, which must be called exactly
// once: not calling it keeps the lock, and calling it twice would close the connection twice.
std::function<void()> holdInThisProcess(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    return [db] {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
}

// Forks a child that holds the lock while the parent goes on testing. Two pipes keep them in step:
// the parent blocks until the child has sent one byte about its attempt, and the child then blocks
// on its read until the parent closes the other end. A second process is worth its own case
// because POSIX file locks belong to processes, not to connections.
std::function<void()> holdInAnotherProcess(const std::string& path) {
    int locked[2], release[2];
    EXPECT_EQ(pipe(locked), 0);
    EXPECT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(locked[0]);
        // The child has to drop its copy of the write end, or its own read below would never see
        // the end of the pipe.
        close(release[1]);
        sqlite3* db = nullptr;
        const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // The result travels as a byte, because a gtest failure recorded in the child would stay
        // in the child's copy of memory.
        const char byte = ok ? '1' : '0';
        (void)!write(locked[1], &byte, 1);
        char ignored;
        (void)!read(release[0], &ignored, 1);  // until the parent closes its end
        sqlite3_close(db);
        // Unlike exit, _exit runs no exit handlers and flushes no stdio buffers; the child
        // inherited both from the parent, which will deal with them itself.
        _exit(0);
    }
    // Once the parent's copy is closed, a child that dies early ends the pipe, so the read below
    // returns 0 and fails the check where it would otherwise hang.
    close(locked[1]);
    close(release[0]);
    char byte = '0';
    EXPECT_EQ(read(locked[0], &byte, 1), 1);
    EXPECT_EQ(byte, '1') << "the second process could not lock the store";
    close(locked[0]);
    return [child, fd = release[1]] {
        // Closing the pipe wakes the child. Waiting for its exit makes sure the lock is gone
        // before the test's next report.
        close(fd);
        int status = 0;
        waitpid(child, &status, 0);
    };
}

struct LockCase {
    const char* name;
    LockHolder hold;
};
// gtest finds this by argument-dependent lookup and prints the case by name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockedStoreTest : public LocalGamesServiceTest,
                        public ::testing::WithParamInterface<LockCase> {};

// The store is locked as the game starts and let go a moment later: the scores of that moment
// wait, the leaderboard lists them meanwhile, and all of them reach the store at the first
// report after.
TEST_P(LockedStoreTest, ScoresWaitOutTheLockAndReachTheStoreAfter) {
    {
        // Leaves a finished store holding a 5, so the lock falls on an existing file and the 5 can
        // show later that old rows survived.
        LocalGamesService earlierRun;
        ASSERT_TRUE(report(earlierRun, "board", 5));
    }
    std::function<void()> letGo = GetParam().hold(dbPath());

    LocalGamesService service;
    service.initialise({});
    EXPECT_FALSE(report(service, "board", 10));
    EXPECT_FALSE(report(service, "board", 20));
    EXPECT_EQ(service.waitingScores(), 2u);
    // The 5 is missing because it is only in the locked file; these two come from the queue.
    EXPECT_EQ(scoresOf(service.topScores("board")), (std::vector<int64_t>{20, 10}));
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 1) << "one line for the whole outage";
    // The text stops at the bracket, so the reason inside it is left open.
    EXPECT_EQ(linesStartingWith("Leaderboard store unavailable: could not open the store ("), 1);

    letGo();
    EXPECT_TRUE(report(service, "board", 30));
    EXPECT_EQ(service.waitingScores(), 0u);
    // The count includes the score just reported: 10 and 20 from the outage, and 30.
    EXPECT_EQ(log.back(), "Leaderboard store back: 3 waiting scores stored");
    EXPECT_EQ(scoresOf(service.topScores("board")), (std::vector<int64_t>{30, 20, 10, 5}));
    // A new service has no waiting scores of its own.
    EXPECT_EQ(scoresOf(LocalGamesService().topScores("board")),
              (std::vector<int64_t>{30, 20, 10, 5}))
        << "in the file, not only in memory";
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 2);
}

// A lock taken while the game runs, after the store has opened well.
TEST_P(LockedStoreTest, ALockInTheMiddleOfARunLosesNoScore) {
    LocalGamesService service;
    ASSERT_TRUE(report(service, "board", 1));
    std::function<void()> letGo = GetParam().hold(dbPath());
    EXPECT_FALSE(report(service, "board", 2));
    letGo();
    EXPECT_TRUE(report(service, "board", 3));
    EXPECT_EQ(scoresOf(service.topScores("board")), (std::vector<int64_t>{3, 2, 1}));
    // Here the store was already open when the lock came, so it is the storing that fails and the
    // message differs from the one for a failed opening.
    EXPECT_EQ(linesStartingWith("Leaderboard store unavailable: could not store a score ("), 1);
    // The 1 went in before the lock, so the two are 2 and 3.
    EXPECT_EQ(linesStartingWith("Leaderboard store back: 2 waiting scores stored"), 1);
}

// The last argument turns each case's name into the end of the test's name, so the names must be
// unique and fit gtest's rules: letters and digits, no spaces.
INSTANTIATE_TEST_SUITE_P(Holders, LockedStoreTest,
                         ::testing::Values(LockCase{"SecondConnection", holdInThisProcess},
                                           LockCase{"SecondProcess", holdInAnotherProcess}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the store cannot be opened at all the queue keeps the newest scores only, says so once,
// and everything it kept goes in when the store is back.
TEST_F(LocalGamesServiceTest, ALongOutageKeepsTheNewestScores) {
    fs::create_directories(dbPath());  // a folder where the file should be
    LocalGamesService service;
    // Five more than the queue holds: of the scores 1 to 105, the first five are dropped and 6 to
    // 105 wait.
    const int64_t reports = LocalGamesService::kMaxWaiting + 5;
    for (int64_t s = 1; s <= reports; ++s) EXPECT_FALSE(report(service, "board", s));
    EXPECT_EQ(service.waitingScores(), LocalGamesService::kMaxWaiting);
    EXPECT_EQ(linesStartingWith("Leaderboard store: 100 scores waiting, dropping the oldest"), 1);
    // One line for the outage and one for the dropping, although five scores are dropped.
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 2);

    // This removes a folder only while it is empty, so it also relies on the service having put
    // nothing inside.
    fs::remove(dbPath());
    EXPECT_TRUE(report(service, "board", reports + 1));
    // The limit of 1000 is well above the 101 rows expected, so the list itself cuts nothing off.
    const auto top = service.topScores("board", 1000);
    ASSERT_EQ(top.size(), LocalGamesService::kMaxWaiting + 1);
    EXPECT_EQ(top.front().score, reports + 1);
    // With 105 failed reports this is 106 - 100 = 6, the oldest score that was kept. The report
    // that finds the store back comes on top of the full queue and pushes nothing out.
    EXPECT_EQ(top.back().score, reports + 1 - static_cast<int64_t>(LocalGamesService::kMaxWaiting));
    EXPECT_EQ(log.back(), "Leaderboard store back: 101 waiting scores stored");
}

// A damaged store, with whatever SQLite keeps beside it, is moved aside whole and a fresh one
// takes the score; the damaged files are kept byte for byte.
struct DamageCase {
    const char* name;
    // Writes the damaged store (and companions) at `path`; returns the files by suffix.
    std::function<std::vector<std::pair<std::string, std::string>>(const std::string& path)> make;
    const char* reason;  // in the log line
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Writes a file that lacks SQLite's header, so it is refused as no database at all. The companion
// is a suffix for the path, or null for none. The store itself is listed under the empty suffix,
// so path + suffix works for both.
std::vector<std::pair<std::string, std::string>> garbage(const std::string& path,
                                                         const char* companion) {
    std::vector<std::pair<std::string, std::string>> files{{"", std::string(4096, 'Q')}};
    if (companion) files.emplace_back(companion, std::string(300, 'J'));
    for (const auto& [suffix, bytes] : files)
        EXPECT_TRUE(engine::writeFileAtomic(path + suffix, bytes));
    return files;
}

// Makes a store that begins well and ends too soon. The service creates the table, a recursive
// query adds 3000 rows so that the file passes 65536 bytes, and the second half is cut off. The
// header stays intact, so SQLite calls the image malformed instead of refusing the file as no
// database.
std::vector<std::pair<std::string, std::string>> cutInTheMiddle(const std::string& path) {
    {
        LocalGamesService earlierRun;
        EXPECT_TRUE(earlierRun.topScores("board").empty());  // made, empty
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                           " WHERE i < 3000) INSERT INTO scores (leaderboard, player, score,"
                           " reported_at) SELECT 'board', 'someone', i, i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the file is read, so that its content is complete and no companion file stays
    // beside it.
    sqlite3_close(db);
    const auto whole = engine::readFile(path).value_or("");
    EXPECT_GT(whole.size(), 16u * 4096u);
    fs::resize_file(path, whole.size() / 2);
    return {{"", whole.substr(0, whole.size() / 2)}};
}

class DamagedStoreTest : public LocalGamesServiceTest,
                         public ::testing::WithParamInterface<DamageCase> {
  protected:
    std::vector<std::string> keptFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("leaderboard.sqlite.bad-", 0) == 0)
                out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. Sorting puts a name before the same name with
        // "-journal" or "-wal" added.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(DamagedStoreTest, IsKeptAsideAndAFreshStoreTakesTheScore) {
    const auto files = GetParam().make(dbPath());
    // Making the damaged file can involve a service of its own, whose lines must not count towards
    // the exact log size checked at the end.
    log.clear();
    LocalGamesService service;
    service.initialise({});
    EXPECT_TRUE(report(service, "board", 12));
    EXPECT_EQ(scoresOf(service.topScores("board")), std::vector<int64_t>{12});

    const auto kept = keptFiles();
    // Equal counts show that no companion was lost and nothing was put aside twice.
    ASSERT_EQ(kept.size(), files.size());
    const std::string keptStore = kept.front();  // the companions sort after it
    for (const auto& [suffix, bytes] : files) {
        EXPECT_EQ(engine::readFile(dir + "/" + keptStore + suffix), bytes) << keptStore + suffix;
        // The main path is left out because the fresh store is there now. An old journal or log at
        // its old name would be taken by SQLite as belonging to that fresh store.
        if (!suffix.empty()) {
            EXPECT_FALSE(fs::exists(dbPath() + suffix));
        }
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::string("Leaderboard store: damaged (") + GetParam().reason +
                          "), kept as " + keptStore + ", starting a fresh one");
}

// The reasons are SQLite's own error texts, so these cases depend on the library's wording.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const std::string& p) { return garbage(p, nullptr); },
                   "file is not a database"},
        DamageCase{"GarbageWithItsJournal",
                   [](const std::string& p) { return garbage(p, "-journal"); },
                   "file is not a database"},
        DamageCase{"GarbageWithItsLog", [](const std::string& p) { return garbage(p, "-wal"); },
                   "file is not a database"},
        DamageCase{"ValidStoreCutInTheMiddle", cutInTheMiddle, "database disk image is malformed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The store is spoilt under a running game, written over in place or replaced by another
// file: the next report finds it, keeps it aside and stores the score in a fresh one.
TEST_F(LocalGamesServiceTest, DamageFoundWhileRunningIsKeptAsideToo) {
    LocalGamesService service;
    ASSERT_TRUE(report(service, "board", 1));
    // This writes into the very file the service has open. The atomic write further down puts a
    // different file at the path, and a connection still holding the old one would not see that
    // damage by itself.
    std::ofstream(dbPath(), std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
    EXPECT_TRUE(report(service, "board", 2));
    ASSERT_TRUE(engine::writeFileAtomic(dbPath(), std::string(8192, 'Y')));
    EXPECT_TRUE(report(service, "board", 3));

    // The 1 and the 2 went aside with their stores; only the score reported after the last damage
    // is listed.
    EXPECT_EQ(scoresOf(service.topScores("board")), std::vector<int64_t>{3});
    EXPECT_EQ(linesStartingWith("Leaderboard store: damaged (file is not a database), kept as "
                                "leaderboard.sqlite.bad-"),
              2);
    // The same total as above, so neither case was logged as an outage.
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 2);
}

// A damaged store that cannot be moved aside (the folder is read-only) is left alone: the
// scores wait, as for any store that cannot be written.
TEST_F(LocalGamesServiceTest, DamagedStoreInAReadOnlyFolderIsLeftAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    const std::string junk(4096, 'Q');
    ASSERT_TRUE(engine::writeFileAtomic(dbPath(), junk));
    // Renaming needs write permission on the folder, not on the file, so this blocks the move
    // aside while the file can still be read and recognised as damaged.
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    LocalGamesService service;
    EXPECT_FALSE(report(service, "board", 12));
    EXPECT_FALSE(report(service, "board", 13));
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(engine::readFile(dbPath()), junk);
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 1);
    EXPECT_EQ(linesStartingWith("Leaderboard store unavailable: could not open the store "
                                "(damaged (file is not a database) and could not be moved aside)"),
              1);
    EXPECT_EQ(service.waitingScores(), 2u);
}

TEST_F(LocalGamesServiceTest, UnwritableFolderIsLoggedOnceAndIgnored) {
    fs::create_directories(dbPath());  // a folder where the file should be
    LocalGamesService service;
    EXPECT_FALSE(report(service, "board", 1));
    EXPECT_FALSE(report(service, "board", 2));
    // The line belongs to the outage, not to each failed report.
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 1);
}

// The service's leaderboard screen, opened over a scene.
class LeaderboardScreenTest : public LocalGamesServiceTest {
  protected:
    // Completes removals, so tests call it after reopening or closing the panel and before looking
    // at what is left.
    void frame() {
        scene.update(1 / 60.f);
        scene.endFrame();
    }
    std::string textOf(const std::string& path) const {
        engine::GameObject* o = test_support::objectAt(scene.findAny("Leaderboard Panel"), path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // The service gets a plain pointer to this scene, which as a member outlives the local service
    // of each test.
    engine::Scene scene{"PP_MainMenu"};
};

TEST_F(LeaderboardScreenTest, ShowsTheTopTenWithRankNameScoreAndDate) {
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
    // Twelve scores for ten rows: row 1 shows 12, row 10 shows 3, and 2 and 1 get no row.
    for (int64_t s = 1; s <= 12; ++s) report(service, service.shownLeaderboardId, s);
    service.showLeaderboard();

    engine::GameObject* root = scene.find("Leaderboard Panel");
    ASSERT_NE(root, nullptr);
    EXPECT_GT(root->getComponent<engine::Canvas>()->sortingOrder, 0);
    EXPECT_EQ(textOf("Title"), "Leaderboard");
    EXPECT_EQ(textOf("Rows/Row 1/Rank"), "1.");
    EXPECT_EQ(textOf("Rows/Row 1/Name"), "duckfan");
    EXPECT_EQ(textOf("Rows/Row 1/Score"), "12");
    EXPECT_EQ(textOf("Rows/Row 10/Score"), "3");
    EXPECT_EQ(textOf("Rows/Row 11/Score"), "<none>");
    // The expected text comes from the panel's own formatter and the stored time, so the result
    // does not depend on the day of the run. It checks that the right time is shown, not how it is
    // written.
    EXPECT_EQ(textOf("Rows/Row 1/Date"),
              LeaderboardPanel::dateText(
                  service.topScores(service.shownLeaderboardId)[0].reportedAt, "English"));
    EXPECT_EQ(textOf("Back Button/Caption"), "Back");
    EXPECT_EQ(textOf("Columns/Player"), "Player");
    EXPECT_EQ(root->findChild("Panel")->getComponent<engine::Image>()->sprite->name, "panel");
}

TEST_F(LeaderboardScreenTest, ReopeningRefreshesTheOnePanelAndCloseRemovesIt) {
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
    service.showLeaderboard();
    EXPECT_EQ(textOf("Rows/Empty"), "No scores yet");

    report(service, service.shownLeaderboardId, 99);
    // Opened again without being closed. After the frame neither a second panel nor the "No scores
    // yet" text may remain.
    service.showLeaderboard();
    frame();
    EXPECT_EQ(scene.findComponents<LeaderboardPanel>(true).size(), 1u);
    EXPECT_EQ(textOf("Rows/Row 1/Score"), "99");
    EXPECT_EQ(textOf("Rows/Empty"), "<none>");

    scene.findComponent<LeaderboardPanel>()->closeButton()->click();
    frame();
    EXPECT_EQ(scene.findAny("Leaderboard Panel"), nullptr);
}

// While another copy of the game holds the store, the screen lists the scores still waiting;
// opened again once the lock is gone, it lists the stored ones with them.
TEST_F(LeaderboardScreenTest, ABusyStoreShowsWhatItCanAndTheRestLater) {
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
    ASSERT_TRUE(report(service, service.shownLeaderboardId, 99));
    std::function<void()> letGo = holdInThisProcess(dbPath());
    report(service, service.shownLeaderboardId, 40);
    service.showLeaderboard();
    // The 99 is in the locked file and cannot be read, so the waiting 40 takes the first row
    // alone.
    EXPECT_EQ(textOf("Rows/Row 1/Score"), "40");
    EXPECT_EQ(textOf("Rows/Row 2/Score"), "<none>");

    letGo();
    // No report comes after the release, so opening the screen must itself get the waiting 40
    // stored; the empty queue at the end confirms it.
    service.showLeaderboard();
    frame();
    EXPECT_EQ(textOf("Rows/Row 1/Score"), "99");
    EXPECT_EQ(textOf("Rows/Row 2/Score"), "40");
    EXPECT_EQ(service.waitingScores(), 0u);
}

TEST_F(LeaderboardScreenTest, LongNamesAreShortenedOnScreenOnly) {
    setenv("USER", "abcdefghijklmnopqrstuvwxyz", 1);
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
    report(service, service.shownLeaderboardId, 1);
    service.showLeaderboard();
    // Fourteen letters, a to n, and the ellipsis make fifteen characters out of 26. The ellipsis
    // takes three bytes in UTF-8, so the length in bytes is 17.
    EXPECT_EQ(textOf("Rows/Row 1/Name"), "abcdefghijklmn…");
    EXPECT_EQ(service.topScores(service.shownLeaderboardId)[0].playerName,
              "abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
