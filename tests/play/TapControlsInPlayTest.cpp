// Touches on the real play field: the two halves below the top bar step the duck wherever they
// are pressed, the buttons over them keep their own taps, and the Resume label sinks with its
// face.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "play/DuckTapControl.h"
#include "play/gameOver.h"
#include "tests/play/InPlay.h"

namespace {

struct TapsInPlay : InPlay {
    void SetUp() override {
        InPlay::SetUp();
        playQuietly();
        control = duck().getComponent<DuckTapControl>();
    }
    // A finger down and, a frame later, up again at a point of the 1080 x 1920 layout.
    void tap(engine::Vec2 canvasPoint) {
        const engine::Vec2 at = engine::Canvas::toScreen({canvasPoint.x, canvasPoint.y, 0});
        engine::input().pressTouch(1, at);
        frames(1);
        engine::input().releaseTouch(1, at);
        frames(1);
    }
    engine::Vec2 centreOf(const char* name) {
        const engine::Rect r = scene().find(name)->getComponent<engine::Image>()->screenRect();
        return engine::Canvas::fromScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    DuckTapControl* control = nullptr;
};

struct Spot {
    const char* name;
    engine::Vec2 at;  // layout pixels, centre origin
    int step;
};
void PrintTo(const Spot& c, std::ostream* os) { *os << c.name; }

class FieldHalf : public TapsInPlay, public ::testing::WithParamInterface<Spot> {};

TEST_P(FieldHalf, StepsTheDuckFromAnywhereBelowTheTopBar) {
    const int from = control->currentPositionID;
    tap(GetParam().at);
    frames(12);  // the glide
    EXPECT_EQ(control->currentPositionID, from + GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, FieldHalf,
    ::testing::Values(Spot{"HighLeft", {-400, 760}, -1}, Spot{"HighRight", {400, 760}, 1},
                      Spot{"OverTheScoreLeft", {-20, 690}, -1}, Spot{"MiddleRight", {200, 0}, 1},
                      Spot{"BottomLeft", {-500, -940}, -1}, Spot{"BottomRight", {500, -940}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapsInPlay, ThePauseButtonKeepsItsTapsAndTheResumeLabelSinksWithItsFace) {
    const int from = control->currentPositionID;
    tap(centreOf("Pause Button"));
    frames(12);
    EXPECT_EQ(control->currentPositionID, from) << "the pause tap stepped the duck";
    ASSERT_EQ(engine::time().timeScale, 0) << "the pause button did not take its tap";

    engine::GameObject& label = *scene().find("Resume Button")->findChild("Label");
    const float rest = label.localPosition.y;
    const engine::Vec2 resume = engine::Canvas::toScreen(scene().find("Resume Button")->position());
    engine::input().pressTouch(1, resume);
    frames(2);
    EXPECT_FLOAT_EQ(label.localPosition.y, rest - 12) << "the label stayed above the face";
    engine::input().releaseTouch(1, resume);
    frames(2);
    EXPECT_EQ(engine::time().timeScale, 1);
    EXPECT_EQ(control->currentPositionID, from) << "the resume tap stepped the duck";
    frames(30);
    tap(centreOf("Pause Button"));
    frames(2);
    EXPECT_FLOAT_EQ(label.localPosition.y, rest) << "the next pause shows it pushed down";
}

// The veil fades out after Resume; while it does, it must not swallow the player's next step.
TEST_F(TapsInPlay, AStepRightAfterResumeIsNotLostToTheFadingVeil) {
    tap(centreOf("Pause Button"));
    frames(30);
    ASSERT_EQ(engine::time().timeScale, 0);
    tap(centreOf("Resume Button"));
    ASSERT_EQ(engine::time().timeScale, 1);
    ASSERT_TRUE(scene().find("Resume Button")) << "the panel is still fading out";
    const int from = control->currentPositionID;
    tap({400, 0});
    frames(12);
    EXPECT_EQ(control->currentPositionID, from + 1);
}

}  // namespace
