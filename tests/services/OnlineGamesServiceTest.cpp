// The online games service against a real board on loopback (the stand-in in StandInBoard.h):
// reports that outlive a down board, a quit and a lost answer, refusals, the player file, and
// the leaderboard screen the menu opens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "services/BoardPlayerFile.h"
#include "services/LeaderboardId.h"
#include "services/OnlineGamesService.h"
#include "services/OnlineSettings.h"
#include "tests/services/StandInBoard.h"

namespace {

using namespace std::chrono_literals;

// Until `done` holds, for up to `limit`.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit = 10s) {
    // The deadline is on the steady clock, so a change of the wall clock cannot stretch or shorten
    // it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // One last look after the deadline: if this thread was held up between the check and the
        // clock, a condition met meanwhile still counts.
        if (std::chrono::steady_clock::now() > end) return done();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The log, as lines from any thread.
struct Log {
    // Guards the lines: the service can log from its own thread while the test counts.
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string_view l) {
        std::lock_guard lock(mutex);
        lines.emplace_back(l);
    }
    int count(const std::string& part) {
        std::lock_guard lock(mutex);
        int n = 0;
        // Adds one per line that holds the text, however often it occurs there, so the result is a
        // number of lines.
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> all() {
        // Handed out as a copy made under the lock, so a caller can walk it while new lines come
        // in.
        std::lock_guard lock(mutex);
        return lines;
    }
};

// Retry pauses run from 50 to 400 ms, so a test can sit through several of them. Tests that depend
// on a pause or a timeout pick their own numbers against these.
OnlineGamesService::Tuning quick() {
    OnlineGamesService::Tuning t;
    t.firstRetryMs = 50;
    t.lastRetryMs = 400;
    t.timeouts.connectMs = 1000;
    t.timeouts.readMs = 1500;
    return t;
}

// Each test gets its own board and log. A service held in a test's local variable is destroyed
// before both of them, as locals go before the fixture's members.
class OnlineService : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any service exists, so the lines of its very start are recorded too.
        engine::setLogSink([this](std::string_view l) { log.add(l); });
    }
    // The game's service for this data folder, started as a scene start does.
    std::unique_ptr<OnlineGamesService> startGame(OnlineGamesService::Tuning t = quick()) {
        auto s = std::make_unique<OnlineGamesService>(board.httpUrl(), t);
        s->initialise(GamesServiceConfig{});
        s->signIn([](bool) {});
        return s;
    }
    // Reports the local store still holds for the board. Zero means each one is settled, whether
    // counted or refused for good, so tests wait for it and then ask the board which it was.
    static size_t pending(OnlineGamesService& s) { return s.local().reportsToSend().size(); }

    StandInBoard board;
    Log log;
};

TEST_F(OnlineService, AReportMadeWhileTheBoardIsDownArrivesOnceItIsUp) {
    // Down from the start: not even a sign-in gets through.
    auto game = startGame();
    game->reportScore(services::kLeaderboardId, 120, [](bool) {});
    ASSERT_TRUE(eventually([&] { return log.count("Online board unreachable") == 1; }));
    EXPECT_EQ(pending(*game), 1u);  // kept in the store while the board is away
    board.up();
    ASSERT_TRUE(eventually([&] { return pending(*game) == 0; }));

    // Down again once signed in: the report itself finds nobody there.
    board.down();
    // One more than the first score, so it also takes the top of the local board, checked at the
    // end.
    game->reportScore(services::kLeaderboardId, 121, [](bool) {});
    ASSERT_TRUE(eventually([&] { return log.count("Online board unreachable") == 2; }));
    std::this_thread::sleep_for(300ms);  // a few retries
    EXPECT_EQ(pending(*game), 1u);
    board.up();
    ASSERT_TRUE(eventually([&] { return pending(*game) == 0; }));

    const auto counted = board.reportsCounted();
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].score, 120);
    EXPECT_EQ(counted[1].score, 121);
    EXPECT_EQ(board.reportRequests().size(), 2u);         // each sent once, not once per retry
    EXPECT_EQ(log.count("Online board unreachable"), 2);  // one line per outage
    EXPECT_EQ(log.count("Online board back"), 2);
    // The local board has them too.
    EXPECT_EQ(game->local().topScores(services::kLeaderboardId).at(0).score, 121);
}

TEST_F(OnlineService, AReportPendingAtQuitIsSentByTheNextRunAndQuittingDoesNotWaitForIt) {
    board.up();
    // Two seconds is far longer than the test needs to reach the quit, so an answer already given
    // by then would mean that quitting had waited.
    board.thinkFor(2000);
    auto first = startGame();
    first->reportScore(services::kLeaderboardId, 77, [](bool) {});
    // Quitting earlier could come before any request was made, and then there would be nothing to
    // wait for.
    ASSERT_TRUE(eventually([&] { return board.started() >= 1; }));  // the sign-in is under way
    first.reset();                                                  // the game quits
    EXPECT_EQ(board.answered(), 0);  // it left while the board was still thinking

    // Must be undone before the next run: a 2000 ms answer would overrun the 1500 ms read timeout
    // from quick().
    board.thinkFor(0);
    auto next = startGame();  // the same data folder
    // This run reports no score itself, so the 77 can only come from what the first run left in
    // the data folder.
    ASSERT_TRUE(eventually([&] { return board.reportsCounted().size() == 1; }));
    EXPECT_EQ(board.reportsCounted()[0].score, 77);
    // The board counts a report before the service has dealt with the answer, so the empty store
    // needs a wait of its own.
    ASSERT_TRUE(eventually([&] { return pending(*next) == 0; }));
}

TEST_F(OnlineService, ADroppedAnswerIsResentWithTheSameReportIdAndCountsOnce) {
    board.up();
    OnlineGamesService::Tuning t = quick();
    // Down from 1500 ms and below the 900 given to dropAnswers, so the sender gives up on the lost
    // answer and tries again.
    t.timeouts.readMs = 300;
    board.dropAnswers(1, 900);
    auto game = startGame(t);
    game->reportScore(services::kLeaderboardId, 300, [](bool) {});
    ASSERT_TRUE(eventually([&] { return pending(*game) == 0; }));
    const auto sent = board.reportRequests();
    ASSERT_EQ(sent.size(), 2u);
    // The shared id is how the board can tell a repeat from a new report. With a fresh id on the
    // resend, the score of 300 would count twice.
    EXPECT_EQ(sent[0].reportId, sent[1].reportId);
    EXPECT_EQ(board.reportsCounted().size(), 1u);
}

struct AnswerCase {
    const char* name;
    int status;
    const char* error;
    // Seconds the board asks the sender to wait; -1 in the rows that ask for no wait.
    int retryAfter;
    bool arrives;      // the report ends up on the board
    int signIns;       // how many sign-ins the board saw
    // When empty, the log is not checked at all; it does not mean that nothing is logged.
    const char* line;  // the one log line the answer leads to
};
// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class BoardAnswers : public OnlineService, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BoardAnswers, EachAnswerLeadsToItsOwnEnd) {
    const AnswerCase& c = GetParam();
    board.up();
    auto game = startGame();
    // The sign-in has to be over first, or the prepared failure would hit it instead of the
    // report.
    ASSERT_TRUE(eventually([&] { return board.signIns() == 1; }));
    board.failNext(1, c.status, c.error, c.retryAfter);
    game->reportScore(services::kLeaderboardId, 42, [](bool) {});
    // Holds for dropped and delivered reports alike; the next check tells them apart. In the 401
    // row the report is turned away, a second sign-in follows, and the resend is counted: one
    // report, two sign-ins.
    ASSERT_TRUE(eventually([&] { return pending(*game) == 0; }));
    EXPECT_EQ(board.reportsCounted().size(), c.arrives ? 1u : 0u);
    EXPECT_EQ(board.signIns(), c.signIns);
    if (*c.line) {
        EXPECT_EQ(log.count(c.line), 1) << testing::PrintToString(log.all());
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, BoardAnswers,
    ::testing::Values(
        AnswerCase{"ScoreOutOfRangeIsDropped", 422, "score out of range", -1, false, 1,
                   "Online board refused a score of 42 (422 score out of range); it is dropped"},
        AnswerCase{"ConflictIsDropped", 409, "conflict", -1, false, 1,
                   "Online board refused a score of 42"},
        AnswerCase{"ASecretFromAnotherKeySignsInAnew", 401, "sign in again", -1, true, 2, ""},
        AnswerCase{"NotReplicatedIsSentAgain", 503, "not replicated", -1, true, 1,
                   "Online board back"},
        AnswerCase{"SlowedDownWaitsAsToldAndSendsAgain", 429, "slow down", 1, true, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineService, OpeningTheScreenDoesNotCutShortAPauseTheBoardAskedFor) {
    board.up();
    auto game = startGame();
    ASSERT_TRUE(eventually([&] { return board.signIns() == 1; }));
    board.failNext(1, 429, "slow down", 2);
    game->reportScore(services::kLeaderboardId, 50, [](bool) {});
    // From here the two-second pause is running, so the screen opens in the middle of it.
    ASSERT_TRUE(eventually([&] { return board.answered() == 2; }));  // the sign-in, the 429

    engine::Scene scene("PP_MainMenu");
    scene.begin();
    game->panelScene = &scene;
    game->showLeaderboard();  // the board answers this at once
    // Empty until the panel has put its line into the scene, which keeps the wait below going.
    const auto line = [&] {
        engine::GameObject* o = scene.findAny("Board Line");
        return o ? o->getComponent<engine::Text>()->text : "";
    };
    // Each check runs a whole frame first, so the screen can take in the answer while the test
    // waits.
    ASSERT_TRUE(eventually([&] {
        scene.update(1 / 60.f);
        scene.endFrame();
        return line() == "Online board";
    }));
    // Longer than the longest ordinary retry pause of 400 ms yet well inside the two seconds, so a
    // sender that ignored the board's wish would have shown itself by now.
    std::this_thread::sleep_for(500ms);
    // The request answered with 429 is not in this list, so any entry would be a resend.
    EXPECT_TRUE(board.reportRequests().empty()) << "sent again before the two seconds were up";
    ASSERT_TRUE(eventually([&] { return pending(*game) == 0; }));
    EXPECT_EQ(board.reportsCounted().size(), 1u);
}

TEST_F(OnlineService, ThePlayerFileIsTheOwnersAloneAndNoSecretReachesTheLog) {
    board.up();
    auto game = startGame();
    game->reportScore(services::kLeaderboardId, 5, [](bool) {});
    ASSERT_TRUE(eventually([&] { return board.reportsCounted().size() == 1; }));
    const std::string path = engine::dataDir() + "/" + online::kPlayerFile;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits from the mode. The match is exact: read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string problem;
    const std::optional<BoardPlayer> kept = online::loadPlayer(path, problem);
    ASSERT_TRUE(kept) << problem;
    EXPECT_EQ(kept->url, board.url());
    const auto players = board.players();
    // Checked first because at() throws for an unknown id.
    ASSERT_TRUE(players.count(kept->playerId));
    EXPECT_EQ(players.at(kept->playerId).secret, kept->secret);
    EXPECT_EQ(players.at(kept->playerId).name.substr(0, 5), "Duck ");
    for (const std::string& line : log.all())
        EXPECT_EQ(line.find(kept->secret), std::string::npos) << line;

    // The next run is the same player: no second sign-in.
    game.reset();
    auto next = startGame();
    next->reportScore(services::kLeaderboardId, 6, [](bool) {});
    ASSERT_TRUE(eventually([&] { return board.reportsCounted().size() == 2; }));
    // The board counts sign-ins over both runs, so 1 means the second run used the stored player.
    EXPECT_EQ(board.signIns(), 1);
    EXPECT_EQ(board.reportsCounted()[1].playerId, kept->playerId);
}

TEST_F(OnlineService, APlayerOfAnotherBoardIsNotUsedHere) {
    board.up();
    const std::string path = engine::dataDir() + "/" + online::kPlayerFile;
    std::string error;
    // Written before the service starts, so it finds a complete player whose address is not this
    // board's.
    ASSERT_TRUE(online::savePlayer(
        path, {"https://elsewhere.example", engine::randomHex(16), engine::randomHex(32)}, error));
    auto game = startGame();
    game->reportScore(services::kLeaderboardId, 8, [](bool) {});
    ASSERT_TRUE(eventually([&] { return board.reportsCounted().size() == 1; }));
    EXPECT_EQ(board.signIns(), 1);
    std::string problem;
    // The new player has replaced the foreign one in the same file.
    EXPECT_EQ(online::loadPlayer(path, problem)->url, board.url());
}

// ---- which board

struct SettingCase {
    const char* name;
    // No value means the option was not given, which leaves the choice to the settings file.
    std::optional<std::string> commandLine;
    const char* file;  // online.json's text; null: no file
    bool online;
    const char* line;  // how the one line logged starts; "" for none
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class BoardSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(BoardSetting, PicksTheBoardOrStaysOnThisComputerWithOneLine) {
    const SettingCase& c = GetParam();
    std::vector<std::string> lines;
    engine::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // Null writes no file at all, which is a different case from a file with an empty address.
    if (c.file) {
        ASSERT_TRUE(engine::writeFileAtomic(engine::dataDir() + "/online.json", c.file));
    }
    const std::optional<engine::HttpUrl> url =
        online::chooseBoard(c.commandLine, engine::dataDir());
    EXPECT_EQ(url.has_value(), c.online);
    if (*c.line) {
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the line begins with the text. A row may stop early: the damaged file's ends at the
        // bracket, leaving the parser's own words open.
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    } else {
        EXPECT_TRUE(lines.empty());
    }
}

// The logged address is the parsed one: https without a port shows as :443 and a path such as /pp
// is kept. Refused addresses are quoted as they were given, along with where they came from.
INSTANTIATE_TEST_SUITE_P(
    Settings, BoardSetting,
    ::testing::Values(
        SettingCase{"NothingSetStaysLocal", std::nullopt, nullptr, false, ""},
        SettingCase{"CommandLine", "https://board.example.com/pp", nullptr, true,
                    "Online board: scores go to https://board.example.com:443/pp"},
        SettingCase{"CommandLineWinsOverTheFile", "http://127.0.0.1:9",
                    R"({"leaderboardUrl": "https://board.example.com"})", true,
                    "Online board: scores go to http://127.0.0.1:9"},
        SettingCase{"SettingsFile", std::nullopt,
                    R"({"leaderboardUrl": "https://board.example.com"})", true,
                    "Online board: scores go to https://board.example.com:443"},
        SettingCase{"PlainHttpToAnotherMachineIsRefused", "http://board.example.com", nullptr,
                    false,
                    "Online board: refusing the address 'http://board.example.com' from "
                    "--leaderboard-url: plain http:// is only for this machine (127.0.0.1, ::1, "
                    "localhost); use https://; the scores stay on this computer"},
        SettingCase{"ABadAddressInTheFileIsRefused", std::nullopt,
                    R"({"leaderboardUrl": "ftp://board.example.com"})", false,
                    "Online board: refusing the address 'ftp://board.example.com' from "
                    "online.json: it must start with https:// (or http:// on this machine); the "
                    "scores stay on this computer"},
        SettingCase{"ADamagedFileIsOneLine", std::nullopt, R"({"leaderboardUrl": "https://)", false,
                    "Online board: online.json in the data folder cannot be read ("},
        SettingCase{"AnAddressThatIsNotATextIsOneLine", std::nullopt, R"({"leaderboardUrl": 7})",
                    false,
                    "Online board: online.json in the data folder cannot be read "
                    "(\"leaderboardUrl\" is not a text); the scores stay on this computer"},
        SettingCase{"AnEmptyAddressIsNone", std::nullopt, R"({"leaderboardUrl": ""})", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
