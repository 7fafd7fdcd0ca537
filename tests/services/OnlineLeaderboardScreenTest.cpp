// The menu's leaderboard screen with an online board: the shared top and the player's place
// when the board answers, the local board saying so when it does not, and frames that go on
// while the board takes its time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "services/LeaderboardId.h"
#include "services/LeaderboardPanel.h"
#include "services/OnlineGamesService.h"
#include "services/PlayGamesServices.h"
#include "tests/scenes/InMenu.h"
#include "tests/services/StandInBoard.h"

namespace {

using namespace std::chrono_literals;

struct OnlineScreen : InMenu {
    void SetUp() override {
        OnlineGamesService::Tuning t;
        t.firstRetryMs = 50;
        t.lastRetryMs = 400;
        t.timeouts.readMs = 5000;
        board.up();  // a test takes it down when it wants it down
        service = std::make_unique<OnlineGamesService>(board.httpUrl(), t);
        PlayGamesServices::useClient(service.get());
        InMenu::SetUp();
        // From here on the sender's lines come from its own thread.
        engine::setLogSink([this](std::string_view l) {
            std::lock_guard lock(mutex);
            lines.emplace_back(l);
        });
    }
    void TearDown() override {
        InMenu::TearDown();
        service.reset();
    }

    std::string textOf(const std::string& name) {
        engine::GameObject* panel = scene().findAny("Leaderboard Panel");
        engine::GameObject* o = panel ? panel->findChild(name) : nullptr;
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string cellOf(int row, const char* cell) {
        engine::GameObject* r = scene().findAny("Row " + std::to_string(row));
        auto* t = r ? r->findChild(cell)->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Frames, as the game runs them, until `done` or 15 s; the count of frames run.
    template <class F>
    int framesWhile(F notYet) {
        const auto end = std::chrono::steady_clock::now() + 15s;
        int n = 0;
        while (notYet() && std::chrono::steady_clock::now() < end) {
            frames(1);
            ++n;
            std::this_thread::sleep_for(1ms);
        }
        return n;
    }
    void openTheBoard() {
        playThroughTheIntro();
        tap("Leaderboard Button");
    }

    StandInBoard board;
    std::unique_ptr<OnlineGamesService> service;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(OnlineScreen, ShowsTheSharedTopTwentyAndThePlayersOwnPlace) {
    for (int i = 1; i <= 24; ++i)
        board.addPlayer("Duck " + std::to_string(1000 + i), 10 * i, 1766550000 + i);
    // The game ends with 125, as a game over reports it.
    PlayGamesServices::AddScoreToLeaderboard(services::kLeaderboardId, 125);
    framesWhile([&] { return board.reportsCounted().empty(); });
    ASSERT_EQ(board.reportsCounted().size(), 1u);

    openTheBoard();
    framesWhile([&] { return textOf("Board Line") != "Online board"; });
    EXPECT_EQ(textOf("Board Line"), "Online board");
    EXPECT_EQ(cellOf(1, "Name"), "Duck 1024");
    EXPECT_EQ(cellOf(1, "Score"), "240");
    EXPECT_NE(scene().findAny("Row 20"), nullptr);
    EXPECT_EQ(scene().findAny("Row 21"), nullptr);  // the top 20 of 25
    // 12 of the 24 others are above 125.
    EXPECT_EQ(textOf("Own Place"), "You: #13 · 125");
}

TEST_F(OnlineScreen, ADownBoardLeavesTheLocalBoardSayingSo) {
    board.down();
    PlayGamesServices::AddScoreToLeaderboard(services::kLeaderboardId, 64);
    openTheBoard();
    framesWhile([&] { return textOf("Board Line") == "Loading the online board…"; });
    EXPECT_EQ(textOf("Board Line"), "Scores on this computer");
    EXPECT_EQ(cellOf(1, "Score"), "64");
    EXPECT_EQ(textOf("Own Place"), "<none>");
    EXPECT_EQ(service->local().reportsToSend().size(), 1u);  // still waiting for the board
}

TEST_F(OnlineScreen, TheFramesGoOnWhileTheBoardThinks) {
    board.thinkFor(2000);
    PlayGamesServices::AddScoreToLeaderboard(services::kLeaderboardId, 31);
    openTheBoard();
    EXPECT_EQ(textOf("Board Line"), "Loading the online board…");
    EXPECT_EQ(cellOf(1, "Score"), "31");  // the local board meanwhile
    // Each answer takes the board two seconds; a frame that waited for one would make these
    // a handful at most.
    const int whileThinking = framesWhile([&] { return board.answered() == 0; });
    EXPECT_GT(whileThinking, 30);
    framesWhile([&] { return textOf("Board Line") != "Online board"; });
    EXPECT_EQ(textOf("Board Line"), "Online board");
    EXPECT_EQ(cellOf(1, "Score"), "31");  // the report went before the board was fetched
}

}  // namespace
