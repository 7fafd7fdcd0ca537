// The kit's shared screen pieces, built in a scene of their own and run frame by frame: the black
// veil in the looks the menu and the play field give it, and the wide button with its own or a
// shared pair of clicks.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "data/AssetRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "menu/ButtonSFX.h"
#include "ui/Kit.h"

namespace {

struct Stage {
    std::unique_ptr<engine::Scene> scene;
    engine::GameObject* canvas = nullptr;

    template <class Build>
    void build(Build&& build) {
        scene = std::make_unique<engine::Scene>("Kit Stage");
        scene->begin([&](engine::Scene& s) {
            canvas = &kit::canvas(s, "Canvas", 0);
            build(s);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene->update(1.f / 60.f);
            scene->endFrame();
        }
    }
};

struct VeilCase {
    const char* name;
    kit::VeilTimes times;
};
void PrintTo(const VeilCase& c, std::ostream* os) { *os << c.name; }

struct BlackVeil : ::testing::TestWithParam<VeilCase>, Stage {
    engine::Animator* veil = nullptr;
    engine::Image* picture = nullptr;

    void SetUp() override {
        build([&](engine::Scene&) {
            veil = &kit::blackVeil(*canvas, "Veil", GetParam().times);
            picture = veil->gameObject().getComponent<engine::Image>();
        });
    }
    void TearDown() override { engine::time().timeScale = 1; }
    // Frames of 1/60 s that `seconds` take, and one more to land on the clip's end.
    static int framesFor(float seconds) { return static_cast<int>(seconds * 60) + 2; }
};

TEST_P(BlackVeil, ClearsAndDarkensInItsOwnTimesAndHidesOnlyWhenAsked) {
    const kit::VeilTimes& t = GetParam().times;
    frames(1);
    EXPECT_FLOAT_EQ(picture->color.a, 1) << "black from the first frame";
    EXPECT_EQ(picture->raycastTarget, t.catchesTouches);
    // A paused game: only a veil on the real clock still moves.
    engine::time().timeScale = 0;
    veil->setTrigger("Is Reappearing");
    frames(framesFor(t.reappearing) / 2);
    if (t.unscaled) EXPECT_LT(picture->color.a, 1) << "it clears while the game is paused";
    else EXPECT_FLOAT_EQ(picture->color.a, 1) << "it waits for the game";
    engine::time().timeScale = 1;
    veil->setTrigger("Is Reappearing");
    frames(framesFor(t.reappearing) - 3);
    EXPECT_GT(picture->color.a, 0) << "not clear before its time";
    EXPECT_TRUE(veil->gameObject().shownInHierarchy()) << "drawn while it clears";
    frames(3);
    if (t.hidesWhenClear) {
        EXPECT_FALSE(veil->gameObject().shownInHierarchy());
    } else {
        EXPECT_FLOAT_EQ(picture->color.a, 0);
        EXPECT_TRUE(veil->gameObject().shownInHierarchy());
    }

    // Shown again, as the game shows it before it darkens the screen.
    veil->gameObject().setShown(true);
    veil->setTrigger("Is Fading");
    frames(framesFor(t.fading) - 3);
    EXPECT_LT(picture->color.a, 1) << "not black before its time";
    frames(3);
    EXPECT_FLOAT_EQ(picture->color.a, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, BlackVeil,
    ::testing::Values(VeilCase{"MenuSwitch", {.fading = 0.35f, .reappearing = 0.35f}},
                      VeilCase{"PlayField",
                               {.fading = 0.5f,
                                .reappearing = 1.2f,
                                .catchesTouches = false,
                                .unscaled = true,
                                .hidesWhenClear = true}}),
    [](const ::testing::TestParamInfo<VeilCase>& info) { return std::string(info.param.name); });

struct WideButton : ::testing::Test, Stage {
    const kit::WideLabel label{.name = "Label", .at = {0, 8}, .fontSize = 76, .box = {520, 140}};
    engine::Button* button = nullptr;
    ButtonSFX* shared = nullptr;  // the screen's one pair of clicks, when the button shares it

    void make(float width, bool share) {
        build([&](engine::Scene& s) {
            if (share) shared = &kit::clicks(kit::object(s, "Clicks"));
            button = &kit::wideButton(*canvas, "Wide", "btn_green", {}, width, "Go", label,
                                      {"Va", "行く", "走"}, data::assets().inventory(), shared);
        });
    }
    // A press as the button hands it on.
    void press() {
        for (auto& f : button->onPress) f();
    }
    engine::Vec2 size() { return button->gameObject().getComponent<engine::Image>()->size; }
};

TEST_F(WideButton, ClicksWithItsOwnSoundsWhenItSharesNone) {
    make(560, false);
    EXPECT_FLOAT_EQ(size().y, 180);
    engine::GameObject* own = button->gameObject().findChild("Press Sound");
    ASSERT_NE(own, nullptr);
    press();
    EXPECT_TRUE(own->getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(WideButton, SharedClicksPlayAndItGrowsNoSoundsOfItsOwn) {
    make(440, true);
    EXPECT_FLOAT_EQ(size().y, 180 * 440 / 560.f) << "a narrower button keeps the wide shape";
    EXPECT_EQ(button->gameObject().findChild("Press Sound"), nullptr);
    press();
    EXPECT_TRUE(shared->pressedStateSFX->isPlaying());
}

}  // namespace
