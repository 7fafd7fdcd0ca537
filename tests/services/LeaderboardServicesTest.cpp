/*
 * Runs the leaderboard components in real scenes against a recording client and checks the exact
 * sequence of client calls and log lines. The fixture sends the engine's log and the fake's calls
 * into one vector, so a single list comparison shows both what happened and when. Starting a scene
 * with the services component writes entries of its own, so tests about later calls clear the list
 * first. The active client and the manager are reached through static functions, so their state
 * reaches beyond one scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "services/GamesServiceClient.h"
#include "services/LeaderboardId.h"
#include "services/PlayGamesServices.h"
#include "services/ServicesManager.h"
#include "services/ShowLeaderboard.h"

namespace {

// Writes each call into the same log the game writes to, so the order of calls and log lines
// can be read off one list.
struct FakeGamesService : GamesServiceClient {
    void initialise(const GamesServiceConfig&) override { engine::logLine("[initialise]"); }
    // The callback runs before this returns, so anything it logged would stand right after the
    // call's own entry.
    void signIn(Done done) override {
        engine::logLine("[signIn]");
        done(false);  // a failed sign-in changes nothing
    }
    // Id and score go into one entry, so comparing text checks both arguments. Answering false
    // shows that the line logged after a report does not depend on success.
    void reportScore(const std::string& id, int64_t score, Done done) override {
        engine::logLine("[report " + id + " " + std::to_string(score) + "]");
        done(false);
    }
    void showLeaderboard() override { engine::logLine("[show]"); }
};

class LeaderboardServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both the sink and the client pointer lead into this fixture object, and gtest makes a
        // new one for each test, so they have to be set again here.
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        PlayGamesServices::useClient(&fake);
    }
    static void frame(engine::Scene& s) {
        s.update(1 / 60.f);
        s.endFrame();
    }

    FakeGamesService fake;
    std::vector<std::string> log;
};

TEST_F(LeaderboardServicesTest, SceneStartInitialisesActivatesAndSignsIn) {
    engine::Scene s("PP_MainMenu");
    s.begin(
        [](engine::Scene& sc) { sc.createObject("Services").addComponent<PlayGamesServices>(); });
    // Comparing the whole list also proves that starting logs nothing else.
    EXPECT_EQ(log, (std::vector<std::string>{"[initialise]", "[signIn]"}));
    EXPECT_EQ(&PlayGamesServices::activePlatform(), &fake);
}

TEST_F(LeaderboardServicesTest, EveryScoreIsReportedThenLogged) {
    engine::Scene s("PP_MainMenu");
    s.begin(
        [](engine::Scene& sc) { sc.createObject("Services").addComponent<PlayGamesServices>(); });
    log.clear();
    // Zero must not be taken for "no score", and 5000000000 is above the 32-bit limit of
    // 4294967295, so a narrower type on the way would change it.
    for (int64_t score : {int64_t{0}, int64_t{31}, int64_t{5000000000}})
        PlayGamesServices::AddScoreToLeaderboard("board", score);
    EXPECT_EQ(log, (std::vector<std::string>{"[report board 0]", "Adding score to leaderboard",
                                             "[report board 31]", "Adding score to leaderboard",
                                             "[report board 5000000000]",
                                             "Adding score to leaderboard"}));
}

TEST_F(LeaderboardServicesTest, MenuButtonOpensTheScreenThenLogs) {
    engine::Scene s("PP_MainMenu");
    ShowLeaderboard* button = nullptr;
    s.begin([&](engine::Scene& sc) {
        sc.createObject("Services").addComponent<PlayGamesServices>();
        button = &sc.createObject("Leaderboard Button").addComponent<ShowLeaderboard>();
    });
    log.clear();
    button->ShowLeaderboardUI();
    EXPECT_EQ(log, (std::vector<std::string>{"[show]", "showing leaderboard UI"}));
}

TEST_F(LeaderboardServicesTest, ManagerOutlivesItsSceneAndALaterOneRemovesItself) {
    ServicesManager* kept = nullptr;
    {
        engine::Scene menu("PP_MainMenu");
        ServicesManager* front = nullptr;
        menu.begin([&](engine::Scene& sc) {
            sc.createObject("Services").addComponent<PlayGamesServices>();
            front = &sc.createObject("Services Manager").addComponent<ServicesManager>();
        });
        // Kept outside the block, to be compared once this scene is gone.
        kept = ServicesManager::instance();
        ASSERT_NE(kept, nullptr);
        frame(menu);
        EXPECT_NE(menu.findAny("Services Manager"), nullptr) << "the first one stays";
        EXPECT_EQ(front, menu.findAny("Services Manager")->getComponent<ServicesManager>());
    }

    engine::Scene play("PP_Panic");
    engine::GameObject* second = nullptr;
    play.begin([&](engine::Scene& sc) {
        second = &sc.createObject("Services Manager");
        second->addComponent<ServicesManager>();
    });
    // Starting only marks the duplicate's object; it leaves the scene in the frame that follows,
    // hence one check on each side of it.
    EXPECT_TRUE(second->markedForRemoval());
    frame(play);
    EXPECT_EQ(play.findAny("Services Manager"), nullptr);
    EXPECT_EQ(ServicesManager::instance(), kept);

    log.clear();
    // This scene has no PlayGamesServices component, yet the score reaches the fake: the client
    // belongs to static state, not to the running scene.
    ServicesManager::instance()->SubmitScore(0);  // a game with score 0 counts like any other
    EXPECT_EQ(log,
              (std::vector<std::string>{std::string("[report ") + services::kLeaderboardId + " 0]",
                                        "Adding score to leaderboard"}));
}

}  // namespace
