// The tap hands in the real play scene: the first step sends them away, a second does nothing
// until they have come back, and a game that ends untouched fades them too.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "play/DuckTapControl.h"
#include "play/TapTutorialFader.h"
#include "tests/play/InPlay.h"

namespace {

struct TapHands : InPlay {
    TapTutorialFader* tutorial = nullptr;
    engine::Image* right = nullptr;
    engine::Image* left = nullptr;
    engine::Color shown;

    void SetUp() override {
        InPlay::SetUp();
        tutorial = scene().findComponent<TapTutorialFader>();
        right = tutorial->gameObject().getComponent<engine::Image>();
        left = scene().find("Tap Tutorial Left")->getComponent<engine::Image>();
        playQuietly();
        shown = right->color;
        ASSERT_GT(shown.a, 0);
    }
    void expectColour(engine::Color want, const char* when) {
        for (engine::Image* hand : {right, left}) {
            EXPECT_NEAR(hand->color.r, want.r, 0.05f) << when;
            EXPECT_NEAR(hand->color.g, want.g, 0.05f) << when;
            EXPECT_NEAR(hand->color.b, want.b, 0.05f) << when;
            EXPECT_NEAR(hand->color.a, want.a, 0.05f) << when;
        }
    }
    static engine::Color half(engine::Color c) { return {c.r / 2, c.g / 2, c.b / 2, c.a / 2}; }
    static constexpr engine::Color gone{0, 0, 0, 0};
};

// The two ways a player takes a step: the right half of the screen, or the arrow key.
enum class Step { Touch, Key };
void PrintTo(Step s, std::ostream* os) { *os << (s == Step::Touch ? "touch" : "key"); }

class FirstStep : public TapHands, public ::testing::WithParamInterface<Step> {
  protected:
    void step() {
        engine::input().multiTouchEnabled = true;
        if (GetParam() == Step::Key) {
            engine::input().pressKey(engine::Key::Right);
            frames(1);
            engine::input().releaseKey(engine::Key::Right);
        } else {
            const engine::Vec2 lowerRight{engine::screen().width * 0.75f,
                                          engine::screen().height * 0.85f};
            engine::input().pressTouch(0, lowerRight);
            frames(1);
            engine::input().releaseTouch(0, lowerRight);
        }
        frames(1);
    }
};

TEST_P(FirstStep, FadesBothHandsAwayDarkeningAsTheyGo) {
    const int at = duck().getComponent<DuckTapControl>()->currentPositionID;
    frames(30);
    expectColour(shown, "untouched, the hands stay");
    step();
    EXPECT_TRUE(tutorial->hasTapped);
    // The fade starts in the step's first frame, which still shows the hands in full; the
    // step's second frame is the fade's first frame of progress.
    seconds(tutorial->timeToFade / 2 - 1 / 60.f);
    expectColour(half(shown), "halfway");
    seconds(tutorial->timeToFade);
    expectColour(gone, "faded");
    EXPECT_EQ(duck().getComponent<DuckTapControl>()->currentPositionID, at + 1) << "a real step";
    step();
    seconds(tutorial->timeToFade);
    expectColour(gone, "a second step brings nothing back");
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstStep, ::testing::Values(Step::Touch, Step::Key),
                         [](const auto& info) {
                             return std::string(info.param == Step::Touch ? "Touch" : "Key");
                         });

TEST_F(TapHands, ComingBackTheyIgnoreAFadeUntilTheyAreFullyShown) {
    tutorial->FadeTutorial();
    seconds(tutorial->timeToFade + 0.1f);
    tutorial->ShowTutorial();
    seconds(tutorial->timeToFade / 2);
    tutorial->FadeTutorial();  // during the fade-in: still counts as tapped
    seconds(tutorial->timeToFade);
    expectColour(shown, "back in full");
    EXPECT_FALSE(tutorial->hasTapped) << "re-armed once shown";
    tutorial->FadeTutorial();
    seconds(tutorial->timeToFade + 0.1f);
    expectColour(gone, "the next fade works again");
}

TEST_F(TapHands, AGameEndingUntouchedSendsThemAway) {
    ender().gameCanEnd = true;
    ender().GameOver();
    seconds(tutorial->timeToFade + 0.1f);
    expectColour(gone, "after the game end");
}

}  // namespace
