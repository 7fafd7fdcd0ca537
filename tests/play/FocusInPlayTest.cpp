// The keyboard and gamepad in the real play scene: the arrows step the duck while it plays and
// move the focus on the pause panel and the game-over screen, never both.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Focus.h"
#include "play/DuckTapControl.h"
#include "tests/play/InPlay.h"

namespace {

struct FocusInPlay : InPlay {
    void tap(engine::Key k) {
        engine::input().pressKey(k);
        engine::input().releaseKey(k);
        frames(1);
    }
    std::string focus() {
        engine::Button* b = engine::FocusNavigator::focused(scene());
        return b ? b->gameObject().name : "";
    }
    std::vector<std::string> reachable() {
        std::vector<std::string> out;
        for (engine::Button* b : engine::FocusNavigator::candidates(scene()))
            out.push_back(b->gameObject().name);
        return out;
    }
    DuckTapControl& control() { return *duck().getComponent<DuckTapControl>(); }
    // Where the duck stands once every glide it started has ended.
    int standing() {
        seconds(0.4f);
        EXPECT_FALSE(control().isMoving);
        return control().currentPositionID;
    }
    int clicksOf(const std::string& name) {
        auto* b = scene().find(name)->getComponent<engine::Button>();
        auto n = std::make_shared<int>(0);
        b->onClick.push_back([n] { ++*n; });
        counters.push_back(n);
        return static_cast<int>(counters.size()) - 1;
    }
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(FocusInPlay, WhilePlayingTheArrowsStepTheDuckAndNothingTakesTheFocus) {
    playQuietly();
    EXPECT_EQ(reachable(), std::vector<std::string>{})
        << "the pause button and the tap controls would take the arrows from the duck";
    const int start = standing();
    for (engine::Key k : {engine::Key::Tab, engine::Key::Enter, engine::Key::Right}) tap(k);
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(standing(), start + 1);
    tap(engine::Key::Left);
    EXPECT_EQ(standing(), start);
}

TEST_F(FocusInPlay, OnThePausePanelTheKeysReachAndPressResumeAndTheDuckStaysPut) {
    playQuietly();
    const int start = standing();
    tap(engine::Key::Escape);
    ASSERT_EQ(engine::time().timeScale, 0) << "Escape did not pause";
    seconds(0.4f);  // the panel eases in on the real clock
    EXPECT_EQ(reachable(), std::vector<std::string>{"Resume Button"});
    const int resumed = clicksOf("Resume Button");
    for (engine::Key k : {engine::Key::Right, engine::Key::Left, engine::Key::Right,
                          engine::Key::Down, engine::Key::Tab})
        tap(k);
    EXPECT_EQ(focus(), "Resume Button");
    EXPECT_TRUE(scene().find("Resume Button")->getComponent<engine::Button>()->focused());
    EXPECT_EQ(control().currentPositionID, start);
    EXPECT_FALSE(control().isMoving) << "an arrow on the pause panel started a step";

    tap(engine::Key::Enter);
    frames(2);
    EXPECT_EQ(*counters[resumed], 1);
    EXPECT_EQ(engine::time().timeScale, 1) << "Resume pressed by Enter did not resume";
    // The panel eases away and with it the focus: the next arrow is the duck's again.
    tap(engine::Key::Right);
    EXPECT_EQ(focus(), "");
    EXPECT_EQ(standing(), start + 1);
}

TEST_F(FocusInPlay, TheGameOverScreensTwoButtonsAreReachedAndPressedByKeys) {
    playQuietly();
    const int start = standing();
    ender().gameCanEnd = true;
    ender().GameOver();
    ASSERT_TRUE(framesUntil([&] {
        const auto r = reachable();
        return std::find(r.begin(), r.end(), "Play Again Button") != r.end() &&
               std::find(r.begin(), r.end(), "Menu Button") != r.end();
    })) << "the game-over buttons never came within reach";
    const int again = clicksOf("Play Again Button");
    const int menu = clicksOf("Menu Button");

    // The first key lands on the main action, Play Again; Menu sits on its left.
    tap(engine::Key::ShiftTab);
    EXPECT_EQ(focus(), "Play Again Button");
    tap(engine::Key::Left);
    EXPECT_EQ(focus(), "Menu Button");
    tap(engine::Key::Right);
    EXPECT_EQ(focus(), "Play Again Button");
    EXPECT_EQ(control().currentPositionID, start) << "an arrow at the game's end moved the duck";

    tap(engine::Key::Enter);
    frames(2);
    EXPECT_EQ(*counters[again], 1);
    EXPECT_EQ(*counters[menu], 0);
    EXPECT_FALSE(ender().gameHasEnded) << "Play Again pressed by Enter did not start a game";

    // The second end: the menu button by keys, under a blocker that then covers everything.
    ender().gameCanEnd = true;
    ender().GameOver();
    ASSERT_TRUE(framesUntil([&] {
        const auto r = reachable();
        return std::find(r.begin(), r.end(), "Menu Button") != r.end();
    }));
    for (int i = 0; i < 6 && focus() != "Menu Button"; ++i) tap(engine::Key::Tab);
    ASSERT_EQ(focus(), "Menu Button");
    tap(engine::Key::Space);
    frames(2);
    EXPECT_EQ(*counters[menu], 1);
    EXPECT_EQ(reachable(), std::vector<std::string>{}) << "a button stays in reach on the way out";
    EXPECT_EQ(focus(), "");
}

}  // namespace
