#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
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

namespace {

namespace fs = std::filesystem;

// The test's own data folder, and the player's name under the test's control.
class LocalGamesServiceTest : public ::testing::Test {
  protected:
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
    static bool report(LocalGamesService& s, const std::string& board, int64_t score) {
        bool result = false;
        s.reportScore(board, score, [&](bool ok) { result = ok; });
        return result;
    }
    int linesStartingWith(const std::string& prefix) const {
        int n = 0;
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
    service.signIn([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(service.signedIn());
    EXPECT_EQ(service.playerName(), "duckfan");

    unsetenv("USER");
    EXPECT_EQ(LocalGamesService().playerName(), "Player");
    setenv("USER", "", 1);
    EXPECT_EQ(LocalGamesService().playerName(), "Player");
}

TEST_F(LocalGamesServiceTest, ScoresLastAcrossOpensAndComeBackBestFirst) {
    {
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
        EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
        EXPECT_EQ(top[i].playerName, "duckfan");
        EXPECT_GT(top[i].reportedAt, 1600000000);
    }
}

TEST_F(LocalGamesServiceTest, ListsTheTopTenOfOneBoardOnly) {
    LocalGamesService service;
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
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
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
    EXPECT_EQ(names, (std::vector<std::string>{"top", "new", "mid", "old", "low"}));
}

TEST_F(LocalGamesServiceTest, HostileTextIsStoredAsPlainData) {
    const std::string hostile = "x'); DROP TABLE scores;--";
    setenv("USER", hostile.c_str(), 1);
    LocalGamesService service;
    service.initialise({});
    EXPECT_TRUE(report(service, "board", 7));
    EXPECT_TRUE(report(service, "board'; DELETE FROM scores;--", 3));
    EXPECT_TRUE(report(service, "board", 9));

    const auto top = service.topScores("board");
    ASSERT_EQ(scoresOf(top), (std::vector<int64_t>{9, 7}));
    EXPECT_EQ(top[0].playerName, hostile);
    EXPECT_EQ(scoresOf(service.topScores("board'; DELETE FROM scores;--")),
              std::vector<int64_t>{3});
    EXPECT_TRUE(service.topScores("' OR '1'='1").empty());
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 0);
}

TEST_F(LocalGamesServiceTest, ExtremeScoresSurviveTheRoundTrip) {
    LocalGamesService service;
    for (int64_t s : {INT64_MIN, int64_t{0}, INT64_MAX}) report(service, "board", s);
    EXPECT_EQ(scoresOf(service.topScores("board")),
              (std::vector<int64_t>{INT64_MAX, 0, INT64_MIN}));
}

TEST_F(LocalGamesServiceTest, CorruptStoreIsLoggedOnceAndIgnored) {
    const std::string junk(4096, 'Q');
    ASSERT_TRUE(engine::writeFileAtomic(dbPath(), junk));
    LocalGamesService service;
    service.initialise({});
    bool called = false, result = true;
    service.reportScore("board", 12, [&](bool ok) {
        called = true;
        result = ok;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    EXPECT_FALSE(report(service, "board", 13));
    EXPECT_TRUE(service.topScores("board").empty());
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 1);
    EXPECT_EQ(engine::readFile(dbPath()), junk) << "the player's file is left as it was";
}

TEST_F(LocalGamesServiceTest, UnwritableFolderIsLoggedOnceAndIgnored) {
    fs::create_directories(dbPath());  // a folder where the file should be
    LocalGamesService service;
    EXPECT_FALSE(report(service, "board", 1));
    EXPECT_FALSE(report(service, "board", 2));
    EXPECT_EQ(linesStartingWith("Leaderboard store"), 1);
}

// The service's leaderboard screen, opened over a scene.
class LeaderboardScreenTest : public LocalGamesServiceTest {
  protected:
    void frame() {
        scene.update(1 / 60.f);
        scene.endFrame();
    }
    std::string textOf(const std::string& path) const {
        engine::GameObject* o = scene.findAny("Leaderboard Panel");
        size_t start = 0;
        while (o && start <= path.size()) {
            const size_t slash = path.find('/', start);
            o = o->findChild(path.substr(start, slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    engine::Scene scene{"PP_MainMenu"};
};

TEST_F(LeaderboardScreenTest, ShowsTheTopTenWithRankNameScoreAndDate) {
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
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
    service.showLeaderboard();
    frame();
    EXPECT_EQ(scene.findComponents<LeaderboardPanel>(true).size(), 1u);
    EXPECT_EQ(textOf("Rows/Row 1/Score"), "99");
    EXPECT_EQ(textOf("Rows/Empty"), "<none>");

    scene.findComponent<LeaderboardPanel>()->closeButton()->click();
    frame();
    EXPECT_EQ(scene.findAny("Leaderboard Panel"), nullptr);
}

TEST_F(LeaderboardScreenTest, LongNamesAreShortenedOnScreenOnly) {
    setenv("USER", "abcdefghijklmnopqrstuvwxyz", 1);
    scene.begin();
    LocalGamesService service;
    service.panelScene = &scene;
    report(service, service.shownLeaderboardId, 1);
    service.showLeaderboard();
    EXPECT_EQ(textOf("Rows/Row 1/Name"), "abcdefghijklmn…");
    EXPECT_EQ(service.topScores(service.shownLeaderboardId)[0].playerName,
              "abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
