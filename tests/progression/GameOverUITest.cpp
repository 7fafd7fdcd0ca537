// The game-over screen as the scene builds it: the score count-up and the best score, the hand
// over to the level system, the buttons, the save, the advertisement offer and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/InventoryObject.h"
#include "effects/ButtonSpriteStateSwitcher.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/render/Focus.h"
#include "engine/render/Graphics.h"
#include "play/gameOver.h"
#include "play/scoreHandler.h"
#include "progression/GameOverUI.h"
#include "progression/LevelSystemScript.h"
#include "progression/UpdateWallet.h"
#include "scenes/GameOverScreen.h"
#include "services/AdManager.h"
#include "services/AdvertisingClient.h"
#include "tests/progression/ProgressionTest.h"

using engine::Color;
using engine::GameObject;

namespace {

// Stands in for the advertising service: it is always ready and only counts the calls to show().
// It keeps no listener, so it never reports a finished advertisement; a test that needs one calls
// the manager's onAdsFinish itself.
struct FakeAds : AdvertisingClient {
    int shows = 0;
    void addListener(AdvertisingListener*) override {}
    void removeListener(AdvertisingListener*) override {}
    void initialise(const std::string&, bool) override {}
    bool isReady(const std::string&) const override { return true; }
    void show(const std::string&) override { ++shows; }
};

// Builds the real screen around a fake advertising client. A test calls build(), then
// ui->GameOver(), then runs frames until the stage it wants to look at.
class GameOverScreen : public progtest::ProgressionTest {
  protected:
    void build(int score, int best, const std::string& language = "English") {
        // These fields are filled in before the scene is built because the screen shows some of
        // them from the start, such as the 40 gems in the wallet and the font for the language.
        inventory.highScore = best;
        inventory.language = language;
        inventory.gameCurrency = 40;
        // The order of creation follows what the builders take: the handler, the ad manager and
        // the wallet must exist before buildGameOverScreen is given them.
        scene->begin([&](engine::Scene& s) {
            auto& handler = s.createObject("Game Handler");
            handler.label = "Game Handler";
            scoreKeeper = &handler.addComponent<scoreHandler>();
            ender = &handler.addComponent<gameOver>();
            ads = &s.createObject("Ad Manager").addComponent<AdManager>();
            ads->advertisingClient = &client;
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            wallet = &buildWallet(s, canvas, inventory);
            ui = &buildGameOverScreen(s, canvas, inventory, handler, *wallet, ads);
            levels = ui->levelSystemScript;
        });
        // Set after the scene has begun; the count starts only with ui->GameOver(), so the score
        // has to be in place by then.
        scoreKeeper->score = score;
    }
    // Looks through findAny, which also has to find hidden objects, since most of this screen is
    // hidden until the game ends. The name must exist: the result is used without a null check.
    engine::Text* text(const char* name) const {
        return scene->findAny(name)->getComponent<engine::Text>();
    }
    GameObject& object(const char* name) const { return *scene->findAny(name); }
    // An object counts as shown only if its parents are shown too.
    bool shown(const char* name) const { return object(name).shownInHierarchy(); }

    struct Step {
        std::string score, best;
        Color colour;
    };
    // Runs the count with one step a frame, recording what each step showed.
    std::vector<Step> countUp() {
        // One millisecond is shorter than a frame, so each frame brings the next step and no value
        // is missed between two looks at the texts.
        ui->counterTimer = 0.001f;
        ui->GameOver();
        std::vector<Step> steps;
        engine::Text* shownScore = text("Final Score");
        engine::Text* shownBest = text("High Score Text");
        // Gives up after 5000 frames, so a count that never finishes fails the checks that follow
        // instead of hanging the run.
        int guard = 0;
        while (!ui->scoreCountFinished() && guard++ < 5000) {
            frame();
            // Until the counters appear, their texts are not yet part of the count and must not be
            // recorded.
            if (!object("Counters").shownSelf()) continue;
            // A frame is recorded when the score text has changed, and also when the count
            // finishes, even if the text is the same. That last repeat is what gets dropped below;
            // a score of 0 leaves one step, "0".
            if (steps.empty() || steps.back().score != shownScore->text || ui->scoreCountFinished())
                steps.push_back({shownScore->text, shownBest->text, shownScore->color});
        }
        // The last frame only marks the end; it shows nothing new.
        if (steps.size() > 1 && steps.back().score == steps[steps.size() - 2].score)
            steps.pop_back();
        return steps;
    }
    engine::AudioSource* tick() const {
        return object("Counter Blip").getComponent<engine::AudioSource>();
    }

    InventoryObject inventory;
    FakeAds client;
    // These point to objects the scene owns. build() sets them, so after freshScene() they must
    // not be used until build() has run again.
    scoreHandler* scoreKeeper = nullptr;
    gameOver* ender = nullptr;
    AdManager* ads = nullptr;
    UpdateWallet* wallet = nullptr;
    GameOverUI* ui = nullptr;
    LevelSystemScript* levels = nullptr;
};

TEST_F(GameOverScreen, WaitsHiddenUntilTheGameEnds) {
    build(10, 5);
    frames(3);
    EXPECT_FALSE(shown("Counters"));
    EXPECT_FALSE(shown("Buttons"));
    EXPECT_FALSE(shown("Game Over Panel"));
    // The background is hidden by its alpha and not by being switched off, so the colour is
    // checked here.
    EXPECT_EQ(object("Game Over Background").getComponent<engine::Image>()->color.a, 0);
    EXPECT_EQ(text("Total Gems Text")->text, "40");
    // The play field finds the screen and the wallet by their labels.
    EXPECT_EQ(scene->findWithLabel("Game Over UI"), &ui->gameObject());
    EXPECT_EQ(scene->findWithLabel("Wallet"), &wallet->gameObject());
}

// Follows a score of 250 against a best of 120 through each step, checking the score, the best and
// the colour shown at chosen points.
TEST_F(GameOverScreen, AFastCountRunsInTensThenOneByOneAndMarksTheNewBest) {
    build(250, 120);
    const Color plain = text("Final Score")->color;
    const std::vector<Step> steps = countUp();

    std::vector<std::string> expected;
    // At 150 there are 100 points to go and the next step is still ten; at 160 there are 90 to go
    // and the steps become single. That makes 16 values up to 150 and 91 from 160 to 250.
    for (int v = 0; v <= 150; v += 10) expected.push_back(std::to_string(v));
    for (int v = 160; v <= 250; ++v) expected.push_back(std::to_string(v));
    std::vector<std::string> scores;
    for (const Step& st : steps) scores.push_back(st.score);
    ASSERT_EQ(scores, expected);
    // 107 steps are shown and the last one is silent, which leaves 106 ticks.
    EXPECT_EQ(tick()->playCount(), 106);

    auto at = [&](const std::string& v) {
        for (const Step& st : steps)
            if (st.score == v) return st;
        // A value that was never shown gives an empty step, so the comparison fails with a
        // readable message.
        return Step{};
    };
    // The step showing 120 jumps to 129, which beats 120: the colours turn there.
    EXPECT_EQ(at("110").colour, plain);
    EXPECT_EQ(at("120").colour, ui->newHighScoreColor);
    EXPECT_EQ(at("110").best, "120");
    EXPECT_EQ(at("120").best, "129");
    // During the steps of ten the best runs nine ahead of the score on show, hence 159 beside 150.
    // From 160 on the steps are single and the two agree.
    EXPECT_EQ(at("150").best, "159");
    EXPECT_EQ(at("160").best, "160");
    EXPECT_EQ(at("250").best, "250");
    EXPECT_EQ(text("Best Text")->color, ui->newHighScoreColor);

    EXPECT_EQ(inventory.highScore, 250);
    EXPECT_TRUE(shown("Sparkles Left"));
    EXPECT_TRUE(shown("Sparkles Right"));
    // The sparkles stand mirrored about the centre, and 250 has three digits, so the widest of the
    // three positions applies.
    EXPECT_FLOAT_EQ(object("Sparkles Left").localPosition.x, -ui->sparkles999Position);
    EXPECT_FLOAT_EQ(object("Sparkles Right").localPosition.x, ui->sparkles999Position);
}

TEST_F(GameOverScreen, OnlyAHigherScoreIsANewBest) {
    struct Case {
        int score, best;
        bool newBest;
        // A pointer to the GameOverUI field that holds the expected sparkle position; null where
        // no new best is reached and no sparkles are shown.
        float GameOverUI::*sparkles;
    };
    // The first three rows cover nothing scored, an equal score and a lower one. The others try
    // one, two and three digits, with 99 and 100 on either side of a change in width.
    const Case cases[] = {
        {0, 0, false, nullptr},
        {50, 50, false, nullptr},
        {40, 75, false, nullptr},
        {7, 3, true, &GameOverUI::sparkles9Position},
        {99, 10, true, &GameOverUI::sparkles99Position},
        {100, 99, true, &GameOverUI::sparkles999Position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " over " + std::to_string(c.best));
        freshScene();
        // build() sets only the best, the language and the gems, so a new inventory is needed to
        // drop the experience and level left by the case before.
        inventory = InventoryObject();
        build(c.score, c.best);
        // Read before the count, because a new best changes this colour for good.
        const Color plain = text("Final Score")->color;
        const std::vector<Step> steps = countUp();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().score, std::to_string(c.score));
        // Every step ticks but the one that shows the final score.
        EXPECT_EQ(tick()->playCount(), static_cast<int>(steps.size()) - 1);
        EXPECT_EQ(inventory.highScore, c.newBest ? c.score : c.best);
        EXPECT_EQ(text("High Score Text")->text, std::to_string(c.newBest ? c.score : c.best));
        // Both sides are bools: the colour must be unchanged exactly when there is no new best.
        EXPECT_EQ(text("Final Score")->color == plain, !c.newBest);
        EXPECT_EQ(shown("Sparkles Left"), c.newBest);
        if (c.sparkles) {
            EXPECT_FLOAT_EQ(object("Sparkles Right").localPosition.x, ui->*c.sparkles);
        }
    }
}

// Checks the order of the stages: the score counts first, then the experience, and only after a
// further wait do the buttons appear.
TEST_F(GameOverScreen, ExperienceFollowsTheScoreAndTheButtonsFollowTheExperience) {
    build(30, 12);
    ui->GameOver();
    // No experience while the score is still counting.
    runUntil([&] { return ui->scoreCountFinished(); });
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 0);
    EXPECT_FALSE(shown("Buttons"));

    runUntil([&] { return levels->expTotalled; });
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 30);
    EXPECT_EQ(inventory.playerLevel, 2);  // the first level takes 25
    EXPECT_FALSE(shown("Buttons"));
    // runUntil returns the number of frames it ran; times kFrame this is the wait in seconds,
    // allowed to be off by two frames.
    const int wait = runUntil([&] { return shown("Buttons"); });
    EXPECT_NEAR(wait * kFrame, ui->timeBeforeButtonsAppear, 2 * kFrame);

    // The new best, the experience and level and the level's gems go out in one save.
    EXPECT_EQ(ender->gameOverMusic->playCount(), 1);
    frames(5);
    InventoryObject::WaitForSave();  // the file as the queued saves leave it
    // The file may be absent, so the optional is checked before it is read.
    const auto saved = engine::readFile(InventoryObject::saveFilePath());
    ASSERT_TRUE(saved.has_value());
    const engine::Json doc = engine::Json::parse(*saved);
    EXPECT_EQ(doc["highScore"], 30);
    EXPECT_EQ(doc["playerLevel"], 2);
    EXPECT_EQ(doc["lifetimeExperiencePoints"], 30);
    EXPECT_EQ(doc["gameCurrency"], 40 + 10);  // level 2 pays 10
}

// Plays two games on one screen, to show that nothing of the first is counted again in the second.
TEST_F(GameOverScreen, PlayAgainHidesTheScreenForTheNextGame) {
    build(5, 50);
    ui->GameOver();
    runUntil([&] { return shown("Buttons"); });
    auto* again = object("Play Again Button").getComponent<engine::Button>();
    auto* menu = object("Menu Button").getComponent<engine::Button>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->onClick.empty());
    again->click();
    frames(30);
    EXPECT_FALSE(shown("Buttons"));
    EXPECT_FALSE(shown("Counters"));
    EXPECT_FALSE(shown("Plus Exp"));
    EXPECT_FALSE(shown("Game Over Panel"));
    // Must be cleared, or the wait for the second game's experience below would end at once on the
    // first game's flag.
    EXPECT_FALSE(levels->expTotalled);
    EXPECT_EQ(scoreKeeper->score, 0);

    // The next game's screen counts that game alone.
    scoreKeeper->score = 3;
    ui->GameOver();
    runUntil([&] { return levels->expTotalled; });
    // Experience adds up over both games, 5 + 3 = 8, while the label shows only the 3 points of
    // the second.
    EXPECT_FLOAT_EQ(inventory.lifetimeExperiencePoints, 8);
    EXPECT_EQ(text("Plus Exp")->text, "+3");
}

// Escape and Backspace are the screen's way back: home to the menu, never another game.
TEST_F(GameOverScreen, EscapeAndBackspaceGoToTheMenu) {
    build(5, 50);
    // Runs the focus navigator before each frame, so that a key press can reach the buttons.
    scene->beforeFrameHooks = [](engine::Scene& s) { engine::FocusNavigator::navigate(s); };
    ui->GameOver();
    runUntil([&] { return shown("Buttons"); });
    frames(60);  // the buttons pop in
    auto* again = object("Play Again Button").getComponent<engine::Button>();
    auto* menu = object("Menu Button").getComponent<engine::Button>();
    for (engine::Key k : {engine::Key::Escape, engine::Key::Back}) {
        int home = 0, playOn = 0;
        // Counters replace the buttons' real actions, so the screen stays as it is and the second
        // key can be tried on it. They refer to locals of this pass and are replaced in the next.
        menu->onClick = {[&] { ++home; }};
        again->onClick = {[&] { ++playOn; }};
        engine::input().pressKey(k);
        frame();
        // Moves the input on by hand, so the press and the release fall in different input frames
        // and the key is not taken as newly pressed again.
        engine::input().nextFrame();
        engine::input().releaseKey(k);
        frames(3);
        engine::input().nextFrame();
        EXPECT_EQ(home, 1);
        EXPECT_EQ(playOn, 0);
    }
}

TEST_F(GameOverScreen, TheOfferIsNotMadeWhileADoublingIsPending) {
    build(5, 0);
    ui->GameOver();
    runUntil([&] { return shown("EXP Button"); });
    auto* offer = object("EXP Button").getComponent<engine::Button>();
    offer->click();
    EXPECT_EQ(client.shows, 1);
    // Set by hand, since the fake client never reports a finished advertisement. The second click
    // must then leave the count of shows at one.
    levels->isMultiplied = true;
    offer->click();
    EXPECT_EQ(client.shows, 1);
}

TEST_F(GameOverScreen, AFinishedAdvertisementUsesUpTheOfferUntilTheNextGameEnds) {
    build(5, 0);
    ads->engDefaultMessage = "Double it!";
    frame();
    auto* face = object("EXP Button").getComponent<engine::Image>();
    // Plays the part of the advertising service reporting a watched advertisement, which marks the
    // next experience count as doubled.
    ads->onAdsFinish(ads->rewardedAd, ShowResult::Finished);
    EXPECT_TRUE(levels->isMultiplied);
    // The used offer no longer takes touches and shows its pressed face, until the next game over
    // restores both.
    EXPECT_FALSE(face->raycastTarget);
    EXPECT_EQ(face->sprite, engine::sprites().get("btn_orange_pressed"));

    ui->GameOver();
    EXPECT_TRUE(face->raycastTarget);
    EXPECT_EQ(face->sprite, engine::sprites().get("btn_orange"));
    EXPECT_EQ(text("Ad Message")->text, "Double it!");
    runUntil([&] { return levels->expTotalled; });
    // The score of 5 is doubled to 10, and the flag is cleared once used, so a later game counts
    // plainly.
    EXPECT_EQ(text("Plus Exp")->text, "+10");
    EXPECT_FALSE(levels->isMultiplied);
}

TEST_F(GameOverScreen, TheOffersFontFollowsTheLanguage) {
    struct Case {
        const char* language;
        engine::FontFace face;
    };
    // The last row is a language the screen has no font for; it falls back to the Latin face.
    for (Case c :
         {Case{"English", engine::FontFace::Latin}, Case{"Japanese", engine::FontFace::Japanese},
          Case{"Chinese", engine::FontFace::Chinese}, Case{"Klingon", engine::FontFace::Latin}}) {
        SCOPED_TRACE(c.language);
        // The font is checked straight after the build, so each language needs a screen of its
        // own.
        freshScene();
        build(1, 0, c.language);
        EXPECT_EQ(text("EXP Button Label")->face, c.face);
    }
}

}  // namespace
